#pragma once
// The wheel rays of a raycast vehicle. Bullet's default raycaster also runs the ray against the
// vehicle's own chassis (the rays start inside it): about a third of a bare step's instructions.
// This one rejects the chassis in the broadphase callback, before any narrowphase test, and looks
// only at solid ground, obstacles and other bodies.
#include <btBulletDynamicsCommon.h>

namespace platform::physics_detail {

class ChassisSkippingRaycaster : public btVehicleRaycaster {
public:
    ChassisSkippingRaycaster(btCollisionWorld& world, const btCollisionObject& chassis, int mask)
        : world_(world), chassis_(chassis), mask_(mask) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btCollisionWorld& world_;
    const btCollisionObject& chassis_;
    int mask_;
};

}  // namespace platform::physics_detail
