#pragma once
// Exact ray tests against boxes. Bullet casts rays at convex shapes iteratively, which misses by
// centimetres to decimetres on large boxes (a 3 km ground slab puts the wheels 0.1 m in the air
// and makes the springs chatter); boxes are the common shape here, so rays meet them exactly.
#include <btBulletDynamicsCommon.h>

namespace platform::physics_detail {

/// If `o` is a box that the segment from..to enters, the entry fraction (0..1) and the world
/// normal of the face entered. A segment starting inside the box does not hit it.
bool rayBox(const btCollisionObject& o, const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal);

/// A closest-hit ray callback that tests boxes exactly and leaves every other shape to Bullet.
/// `wanted` filters the broadphase proxies first.
template <class Base>
struct ExactBoxRay : Base {
    using Base::Base;
    virtual bool wanted(btBroadphaseProxy* proxy) const = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!wanted(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
        btScalar f;
        btVector3 n;
        auto* self = const_cast<ExactBoxRay*>(this);
        if (rayBox(*o, this->m_rayFromWorld, this->m_rayToWorld, f, n) && f < this->m_closestHitFraction) {
            self->m_closestHitFraction = f;
            self->m_collisionObject = o;
            self->m_hitNormalWorld = n;
            self->m_hitPointWorld.setInterpolate3(this->m_rayFromWorld, this->m_rayToWorld, f);
            self->onExactHit();
        }
        return false;  // done here
    }
    virtual void onExactHit() {}
};

}  // namespace platform::physics_detail
