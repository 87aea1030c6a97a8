#pragma once
// The camera switch of a driving level, on the object of the vehicle camera. Cycles the views:
// the chase camera (which turns into a rear view by itself while the bus reverses), a top-down
// parking view straight above the bus, and the orbit camera (Camera_movement on its own rig,
// turned by dragging). The C key and the HUD's camera button call Next.
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class Camera_movement;
class StartPointScript;

namespace mission {

enum class CameraView { Chase, TopDown, Orbit };
std::vector<std::string_view> enumNames(CameraView);

class CameraSwitch : public platform::Component {
public:
    platform::Handle<StartPointScript> sp;   ///< the mission (its bus); found in the scene when empty
    platform::Handle<Camera_movement> orbit; ///< the orbit rig, switched on only in the orbit view
    CameraView view = CameraView::Chase;     ///< the view chosen
    float topHeight = 32.f;                  ///< m above the bus in the top-down view
    float rearDistance = 10.f;               ///< m ahead of the bus where the rear view stands
    float rearHeight = 4.5f;                 ///< m above the ground
    float follow = 6.f;                      ///< 1/s, how fast the top-down and rear views catch up

    void start() override;
    void update() override;
    void lateUpdate() override;

    /// The next view: chase, top-down, orbit, chase, ...
    void Next();
    /// Whether the rear view shows now (chase chosen, bus reversing).
    bool rearView() const { return rear_; }

    static void reflect(platform::Reflect<CameraSwitch>& r);

private:
    void apply();
    platform::GameObject* bus() const;
    bool rear_ = false;
    bool placed_ = false;
};

}  // namespace mission
