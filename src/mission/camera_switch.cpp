/*
 * Decides which of three drivers moves the camera: the chase component, the orbit rig, or this
 * class itself for the top-down and rear views. A change of view or of driving direction goes
 * through apply, which switches the other two on or off, while lateUpdate places the camera in the
 * remaining cases. The flag placed_ links them: cleared on a change, it makes the next placement a
 * jump instead of a glide.
 */
#include "mission/camera_switch.h"

#include <cmath>

#include "mission/Camera_movement.h"
#include "mission/StartPointScript.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/time.h"
#include "platform/vehicle.h"

using platform::Vec3;

namespace mission {

std::vector<std::string_view> enumNames(CameraView) { return {"Chase", "TopDown", "Orbit"}; }

void CameraSwitch::start() {
    if (!sp) sp = platform::Engine::current().findObjectOfType<StartPointScript>();
    apply();
}

platform::GameObject* CameraSwitch::bus() const {
    const StartPointScript* c = sp.get();
    return c ? c->bus.get() : nullptr;
}

void CameraSwitch::Next() {
    view = view == CameraView::Chase ? CameraView::TopDown : view == CameraView::TopDown ? CameraView::Orbit : CameraView::Chase;
    // Makes the first frame of the new view jump to its place rather than sweep across from the
    // old one.
    placed_ = false;
    apply();
}

void CameraSwitch::apply() {
    // The chase camera drives the camera only in the chase view and not while the rear view shows.
    if (auto* chase = getComponent<platform::VehicleCamera>()) {
        const bool on = view == CameraView::Chase && !rear_;
        // Acts only on a real change, so snap runs when the chase camera takes over again and not
        // on repeated calls.
        if (on && !chase->isOn()) {
            chase->setOn(true);
            chase->snap();
        } else if (!on && chase->isOn()) {
            chase->setOn(false);
        }
    }
    if (Camera_movement* o = orbit.get()) {
        o->setOn(view == CameraView::Orbit);
        if (view == CameraView::Orbit) o->player_cam = gameObject().handle();
    }
}

void CameraSwitch::update() {
    if (platform::Input::get().getKeyDown(platform::Key::C)) Next();
    platform::GameObject* b = bus();
    if (!b) return;
    // A chase camera that has no target yet (before the mission handed it the bus) stays as it is.
    const auto* vehicle = b->getComponent<platform::VehicleController>();
    const bool reversing = vehicle && vehicle->direction() < 0;
    // Reversing matters only in the chase view; leaving that view while reversing clears rear_ on
    // the next update.
    const bool rear = view == CameraView::Chase && reversing;
    if (rear != rear_) {
        rear_ = rear;
        placed_ = false;
        apply();
    }
    if (Camera_movement* o = orbit.get(); o && view == CameraView::Orbit) o->transform().setPosition(b->transform().position());
}

void CameraSwitch::lateUpdate() {
    platform::GameObject* b = bus();
    if (!b || !(view == CameraView::TopDown || rear_)) return;
    const platform::Transform& t = b->transform();
    // Only the heading counts, so a pitched bus does not tilt the offsets. A bus pointing almost
    // straight up or down has no usable heading and gets the world's forward.
    Vec3 forward = t.forward();
    forward.y = 0;
    forward = forward.length() > 1e-3f ? forward.normalized() : Vec3::forward();
    Vec3 want, look;
    Vec3 up = Vec3::up();
    if (view == CameraView::TopDown) {
        want = t.position() + Vec3::up() * topHeight;
        look = t.position();
        // World up would be parallel to the line of sight here and could not define the camera's
        // roll.
        up = forward;  // the bus points up the screen
    } else {
        // Behind the driver's back: from ahead of the bus, looking down the way it reverses.
        want = t.position() + forward * rearDistance + Vec3::up() * rearHeight;
        look = t.position() - forward * rearDistance;
    }
    platform::Transform& cam = transform();
    // Exponential smoothing that does not depend on frame rate: with follow 6 and a 1/60 s frame,
    // k is about 0.095 of the remaining distance. Unscaled time keeps it moving while game time is
    // stopped.
    const float k = placed_ ? 1.f - std::exp(-follow * platform::Time::unscaledDeltaTime()) : 1.f;
    cam.setPosition(cam.position() + (want - cam.position()) * k);
    cam.lookAt(look, up);
    placed_ = true;
}

void CameraSwitch::reflect(platform::Reflect<CameraSwitch>& r) {
    r.field("sp", &CameraSwitch::sp)
        .field("orbit", &CameraSwitch::orbit)
        .field("view", &CameraSwitch::view)
        .field("topHeight", &CameraSwitch::topHeight)
        .field("rearDistance", &CameraSwitch::rearDistance)
        .field("rearHeight", &CameraSwitch::rearHeight)
        .field("follow", &CameraSwitch::follow)
        .op("Next", &CameraSwitch::Next);
}

}  // namespace mission
