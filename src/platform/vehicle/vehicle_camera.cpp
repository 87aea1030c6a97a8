/*
 * Chases a vehicle from behind and above, easing heading and position separately. Both setTarget
 * and snap clear placed_, so the next lateUpdate with a live target jumps straight into place.
 */
#include <cmath>

#include "platform/vehicle.h"

namespace platform {

void VehicleCamera::setTarget(VehicleController* vehicle) {
    target = Handle<VehicleController>(vehicle);
    placed_ = false;
}

void VehicleCamera::snap() { placed_ = false; }

void VehicleCamera::lateUpdate() {
    VehicleController* v = target.get();
    if (!v) return;
    const Transform& t = v->transform();
    Vec3 f = t.forward();
    // Drops the vertical part of forward, so a vehicle pitched on a slope does not raise or lower
    // the camera's offset.
    float wantYaw = std::atan2(f.x, f.z);
    Vec3 origin = t.position();
    float dt = Time::deltaTime();
    if (!placed_) {
        yaw_ = wantYaw;
    } else {
        // Frame-rate independent smoothing: the gap shrinks by e^(-speed·dt) each frame.
        yaw_ += autopilot::angleDiff(yaw_, wantYaw) * (1.f - std::exp(-turnSpeed * dt));
    }
    // Points forward along the smoothed yaw, hence the subtraction below.
    Vec3 behind{std::sin(yaw_), 0, std::cos(yaw_)};
    Vec3 want = origin - behind * distance + Vec3::up() * height;
    // With followSpeed * dt = 0.1, one frame closes about 9.5% of the gap.
    position_ = placed_ ? lerp(position_, want, 1.f - std::exp(-followSpeed * dt)) : want;
    placed_ = true;
    transform().setPosition(position_);
    transform().lookAt(origin + Vec3::up() * lookHeight);
}

void VehicleCamera::reflect(Reflect<VehicleCamera>& r) {
    r.field("target", &VehicleCamera::target)
        .field("distance", &VehicleCamera::distance)
        .field("height", &VehicleCamera::height)
        .field("lookHeight", &VehicleCamera::lookHeight)
        .field("followSpeed", &VehicleCamera::followSpeed)
        .field("turnSpeed", &VehicleCamera::turnSpeed)
        .op("Snap", &VehicleCamera::snap);
}

}  // namespace platform
