#pragma once
// The bus's parking-distance sensor: a trigger volume around the bus that measures the gap
// between the last solid obstacle reported inside it and the bus body, and plays the warning
// sound of the distance band the gap falls in. It sounds only while an obstacle is inside, the
// mission has not muted it and the player has the sensors on (Database Sensor).
//
// Every band is paused each frame and only the selected one resumed, so at most one plays.
#include <vector>

#include "mission/SensorLevel.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace platform {
class Collider;
}

class SensorScript : public platform::Component {
public:
    platform::Handle<platform::Collider> myCol;        ///< the sensor's own trigger, taken at start
    platform::Handle<platform::Collider> carCollider;  ///< the bus body gaps are measured to
    std::vector<SensorLevel> levels;                   ///< distance bands, in priority order
    float distance = 2.f;                              ///< m, last measured gap
    float maxdistance = 1.f;                           ///< m, the gap of ratio 1
    platform::Vec3 point;                              ///< last measured point on the obstacle (world)
    platform::Vec3 collidePoint;                       ///< last measured point on the bus body (world)
    bool mute = false;                                 ///< silenced by the mission (win, loss)
    platform::Handle<platform::Collider> col;          ///< the last obstacle reported inside
    bool colliding = false;                            ///< an obstacle is inside the volume

    void start() override;
    void update() override;
    void onTriggerStay(platform::Collider& other) override;
    void onTriggerExit(platform::Collider* other) override;

    /// Index of the band a gap ratio selects: the first whose rate is above it; -1 when none.
    int selectBand(float ratio) const;

    static void reflect(platform::Reflect<SensorScript>& r);
};
