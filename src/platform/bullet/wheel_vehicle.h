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
    /// Adds the rig to `world` as an action on `chassis`. `comOffset` is the body's centre of mass in
    /// its object's (scaled) frame; wheel positions are given in that frame.
    VehicleRec(btDiscreteDynamicsWorld& world, btRigidBody& chassis, Vec3 comOffset, Vec3 objectScale,
               const std::vector<WheelSetup>& wheels);
    ~VehicleRec() override;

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
