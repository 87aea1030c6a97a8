/*
 * Casts a vehicle's wheel rays and reports the nearest solid hit. castRay gives the world a
 * callback whose filter drops the chassis and groups outside the mask, then copies the hit into
 * the result.
 */
#include "platform/bullet/chassis_raycaster.h"

#include "platform/bullet/ray_box.h"

namespace platform::physics_detail {

namespace {

struct SkipChassis : ExactBoxRay<btCollisionWorld::ClosestRayResultCallback> {
    SkipChassis(const btVector3& from, const btVector3& to, const btCollisionObject& chassis, int mask)
        : ExactBoxRay(from, to), chassis(chassis), mask(mask) {}
    bool wanted(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != &chassis && (proxy->m_collisionFilterGroup & mask) != 0;
    }
    const btCollisionObject& chassis;
    int mask;
};

}  // namespace

void* ChassisSkippingRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    SkipChassis cb(from, to, chassis_, mask_);
    world_.rayTest(from, to, cb);
    // The closest hit alone decides: if it has no contact response, the ray counts as a miss and
    // nothing behind it is tried.
    if (!cb.hasHit() || !cb.m_collisionObject->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    // The vehicle only tests the pointer for null (it treats every ground as fixed).
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
}

}  // namespace platform::physics_detail
