#pragma once
// Keeps the direction arrow (the "arrow" child of the level's camera, turned towards the current
// stop by the mission) floating above the player's bus, where it reads as an arrow, instead of
// hanging in front of the camera. Sits on the camera object, which stays active while the mission
// hides the arrow near the stop. At `height` 4 m the mission's 5 m hiding distance (measured from
// the arrow) hides it once the bus is within 3 m of the stop.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class StartPointScript;

namespace mission {

class ArrowAboveBus : public platform::Component {
public:
    platform::Handle<StartPointScript> sp;  ///< the mission (its bus); found in the scene when empty
    platform::Handle<platform::GameObject> arrow;  ///< the arrow; the direct child "arrow" when empty
    float height = 4.f;                     ///< m above the bus's origin

    void start() override;
    void lateUpdate() override;

    static void reflect(platform::Reflect<ArrowAboveBus>& r);
};

}  // namespace mission
