#include <algorithm>
#include <cmath>

#include "platform/vehicle.h"

namespace platform {

void Autopilot::configure(VehicleController& v) {
    autopilot::VehicleGeometry g;
    g.wheelbase = v.wheelbase();
    g.rearAxleOffset = v.rearAxleOffset();
    g.maxSteer = std::clamp(v.steeringAngle, 5.f, 60.f) * kDeg2Rad;
    autopilot::PilotSettings s;
    s.follower.wheelbase = g.wheelbase;
    s.follower.maxSteer = g.maxSteer;
    s.follower.cruiseSpeed = cruiseSpeed;
    s.follower.turnSpeed = turnSpeed;
    s.follower.reverseSpeed = reverseSpeed;
    s.follower.lookaheadMin = std::max(4.f, 0.8f * g.wheelbase);
    s.planner.radius = radiusMargin * g.wheelbase / std::tan(g.maxSteer);
    s.planner.approachLength = approachLength > 0 ? approachLength : std::max(8.f, v.size.z);
    s.maxAttempts = std::max(1, maxAttempts);
    pilot_ = autopilot::Pilot(g, s);

    // The bus body's box, lifted off the ground, grown by the clearance: what must stay free.
    pilot_.setBlockedQuery([this](const autopilot::Pose2& p) {
        VehicleController* vc = getComponent<VehicleController>();
        if (!vc) return false;
        float h = std::max(0.2f, vc->size.y - vc->groundClearance);
        Vec3 half{vc->size.x * 0.5f + clearance, h * 0.5f - 0.05f, vc->size.z * 0.5f + clearance};
        Vec3 c{p.x, vc->transform().position().y + vc->groundClearance + h * 0.5f, p.z};
        return PhysicsWorld::get().checkBox(c, half, Quat::angleAxis(p.yaw * kRad2Deg, Vec3::up()),
                                            QueryMask::StaticObstacles | QueryMask::Bodies, vc->body());
    });
}

void Autopilot::setTarget(Vec3 position, float headingDeg, bool eitherDirection, float positionTolerance,
                          float angleToleranceDeg) {
    target_.pose = {position.x, position.z, autopilot::wrapAngle(headingDeg * kDeg2Rad)};
    target_.eitherDirection = eitherDirection;
    target_.positionTolerance = positionTolerance;
    target_.angleTolerance = angleToleranceDeg * kDeg2Rad;
    if (VehicleController* v = getComponent<VehicleController>()) {
        v->setGearbox(GearboxMode::SemiAutomatic);
        configure(*v);
    }
    pilot_.setTarget(target_);
}

void Autopilot::clearTarget() { pilot_.clear(); }

VehicleControls Autopilot::drive(VehicleController& v) {
    if (v.gearbox != GearboxMode::SemiAutomatic) v.setGearbox(GearboxMode::SemiAutomatic);
    autopilot::PilotInput in;
    Vec3 p = v.transform().position();
    Vec3 f = v.transform().forward();
    in.centre = {p.x, p.z, std::atan2(f.x, f.z)};
    in.speed = v.forwardSpeed();
    in.gear = v.direction();
    in.dt = Time::fixedDeltaTime();
    return pilot_.update(in);
}

void Autopilot::reflect(Reflect<Autopilot>& r) {
    r.field("cruiseSpeed", &Autopilot::cruiseSpeed)
        .field("turnSpeed", &Autopilot::turnSpeed)
        .field("reverseSpeed", &Autopilot::reverseSpeed)
        .field("radiusMargin", &Autopilot::radiusMargin)
        .field("approachLength", &Autopilot::approachLength)
        .field("clearance", &Autopilot::clearance)
        .field("maxAttempts", &Autopilot::maxAttempts)
        .op("ClearTarget", &Autopilot::clearTarget);
}

}  // namespace platform
