#include "platform/bullet/wheel_vehicle.h"

#include <cassert>

#include "platform/bullet/convert.h"
#include "platform/bullet/records.h"
#include "platform/time.h"

namespace platform::physics_detail {

VehicleRec::VehicleRec(btDiscreteDynamicsWorld& world, btRigidBody& chassis, Vec3 comOffset, Vec3 objectScale,
                       const std::vector<WheelSetup>& wheels)
    : world_(world),
      chassis_(chassis),
      raycaster_(world, chassis, Group::Ground | Group::StaticObstacle | Group::Dynamic) {
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, &chassis_, &raycaster_);
    vehicle_->setCoordinateSystem(0, 1, 2);  // X right, Y up, Z forward
    for (const WheelSetup& w : wheels) {
        btVector3 cs = bt(scale(w.position, objectScale) - comOffset);
        btWheelInfo& info = vehicle_->addWheel(cs, btVector3(0, -1, 0), btVector3(-1, 0, 0), w.suspensionRestLength,
                                              w.radius, tuning_, w.front);
        info.m_suspensionStiffness = w.suspensionStiffness;
        info.m_wheelsDampingCompression = w.dampingCompression;
        info.m_wheelsDampingRelaxation = w.dampingRelaxation;
        info.m_maxSuspensionTravelCm = w.maxSuspensionTravel * 100.f;
        info.m_frictionSlip = w.friction;
        info.m_rollInfluence = w.rollInfluence;
        info.m_maxSuspensionForce = 1e7f;  // never the limit: the spring carries any load
    }
    vehicle_->resetSuspension();
    chassis_.setActivationState(DISABLE_DEACTIVATION);
}

VehicleRec::~VehicleRec() {
    if (chassis_.getActivationState() == DISABLE_DEACTIVATION) chassis_.forceActivationState(ACTIVE_TAG);
}

void VehicleRec::beforeStep(float dt) {
    // Bullet's tyre impulses only cancel the velocity the body has now, each tyre its share. Two
    // things are added on a slope (nothing changes on level ground):
    // - the part of gravity along the ground under the wheels is lent to the body while the
    //   impulses are worked out, so that the tyres answer it within their grip, and taken back
    //   before the step adds it for real;
    // - with no wheel driven, braked wheels lock: what is left of the motion along the ground after
    //   Bullet's impulses is taken away too, as long as the brakes' impulse not yet used covers it.
    //   (Bullet's share per tyre lets a bus held on its rear wheels roll down at g·sin(slope)·dt,
    //   and its damped side grip lets a bus standing across the slope slide down sideways.)
    // The ground is the one the wheels touched in the last step.
    btVector3 normal(0, 0, 0);
    btScalar grip = 0;
    bool driven = false;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& w = vehicle_->getWheelInfo(i);
        if (!w.m_raycastInfo.m_isInContact) continue;
        normal += w.m_raycastInfo.m_contactNormalWS;
        grip += w.m_brake;
        driven |= w.m_engineForce != 0;
    }
    btVector3 along(0, 0, 0);
    if (normal.length2() > 1e-12f) {
        normal.normalize();
        btVector3 g = chassis_.getGravity();
        along = (g - normal * g.dot(normal)) * dt;
    }
    if (along.length2() < 1e-12f) {
        vehicle_->updateVehicle(dt);
        return;
    }
    auto onGround = [&normal](const btVector3& v) { return v - normal * v.dot(normal); };
    btVector3 lent = chassis_.getLinearVelocity() + along;
    chassis_.setLinearVelocity(lent);
    vehicle_->updateVehicle(dt);
    btVector3 v = chassis_.getLinearVelocity();
    btVector3 slide = onGround(v);
    btScalar mass = chassis_.getInvMass() > 0 ? 1 / chassis_.getInvMass() : 0;
    btScalar left = grip - mass * (slide - onGround(lent)).length();
    if (!driven && mass * slide.length() <= left) v -= slide;
    chassis_.setLinearVelocity(v - along);
}

int VehicleRec::wheelCount() const { return vehicle_->getNumWheels(); }

void VehicleRec::setEngineForce(int wheel, float newtons) {
    assert(wheel >= 0 && wheel < wheelCount());
    vehicle_->applyEngineForce(newtons, wheel);
}

void VehicleRec::setBrakeForce(int wheel, float newtons) {
    assert(wheel >= 0 && wheel < wheelCount());
    // Bullet takes the largest braking impulse per step.
    vehicle_->setBrake(std::max(0.f, newtons) * Clock::kFixedDeltaTime, wheel);
}

void VehicleRec::setSteering(int wheel, float degrees) {
    assert(wheel >= 0 && wheel < wheelCount());
    vehicle_->setSteeringValue(degrees * kDeg2Rad, wheel);
}

WheelState VehicleRec::wheel(int index) const {
    assert(index >= 0 && index < wheelCount());
    const btWheelInfo& info = vehicle_->getWheelInfo(index);
    WheelState s;
    s.grounded = info.m_raycastInfo.m_isInContact;
    vehicle_->updateWheelTransform(index, false);  // clears the contact flag: read before, restored after
    vehicle_->getWheelInfo(index).m_raycastInfo.m_isInContact = s.grounded;
    s.contactPoint = vec(info.m_raycastInfo.m_contactPointWS);
    s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    s.suspensionForce = info.m_wheelsSuspensionForce;
    s.steering = info.m_steering * kRad2Deg;
    s.rotation = info.m_rotation * kRad2Deg;
    s.skid = info.m_skidInfo;
    const btTransform& t = vehicle_->getWheelTransformWS(index);
    s.position = vec(t.getOrigin());
    s.rotationWorld = quat(t.getRotation());
    return s;
}

float VehicleRec::forwardSpeed() const {
    return chassis_.getLinearVelocity().dot(vehicle_->getForwardVector());
}

}  // namespace platform::physics_detail
