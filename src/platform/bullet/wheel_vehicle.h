#pragma once
// The wheel rig of a body: Bullet's raycast vehicle with the chassis-skipping raycaster.
#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "platform/bullet/chassis_raycaster.h"
#include "platform/physics.h"

namespace platform::physics_detail {

class VehicleRec : public WheelVehicle {
public:
    /// A rig on `chassis` in `world`. `comOffset` is the body's centre of mass in its object's
    /// (scaled) frame; wheel positions are given in that frame.
    VehicleRec(btDiscreteDynamicsWorld& world, btRigidBody& chassis, Vec3 comOffset, Vec3 objectScale,
               const std::vector<WheelSetup>& wheels);
    ~VehicleRec() override;

    /// Casts the wheel rays and applies suspension, tyre and brake impulses for the coming step.
    /// Called before the world integrates (not as a Bullet action after it), so that the body's
    /// velocity after a step is the velocity it moved with: a bus at rest reads 0, not g·dt upwards.
    /// The tyres also meet the pull of gravity along the ground that the step is about to add (as
    /// the springs meet its pull into the ground): a braked bus holds on a slope and reads 0 there,
    /// instead of creeping down it at g·sin(slope)·dt.
    void beforeStep(float dt);

    int wheelCount() const override;
    void setEngineForce(int wheel, float newtons) override;
    void setBrakeForce(int wheel, float newtons) override;
    void setSteering(int wheel, float degrees) override;
    WheelState wheel(int index) const override;
    float forwardSpeed() const override;

private:
    btDiscreteDynamicsWorld& world_;
    btRigidBody& chassis_;
    ChassisSkippingRaycaster raycaster_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace platform::physics_detail
