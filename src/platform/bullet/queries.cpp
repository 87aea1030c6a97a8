// Ray and overlap queries, and the state hash.
#include <cstring>

#include "platform/bullet/convert.h"
#include "platform/bullet/ray_box.h"
#include "platform/bullet/records.h"

namespace platform {

using namespace physics_detail;

namespace {

/// Our query masks use the broadphase group bits directly.
static_assert(QueryMask::Ground == unsigned(Group::Ground) && QueryMask::StaticObstacles == unsigned(Group::StaticObstacle) &&
              QueryMask::Bodies == unsigned(Group::Dynamic) &&
              QueryMask::Triggers == unsigned(Group::StaticTrigger | Group::MovingTrigger));

/// Whether a broadphase proxy is wanted by a query: its group in the mask, not `ignore`'s.
bool wantedProxy(const btBroadphaseProxy* proxy, unsigned mask, const BodyRec* ignore) {
    // A mask of 0 matches no proxy.
    if ((unsigned(proxy->m_collisionFilterGroup) & mask) == 0) return false;
    if (!ignore) return true;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == ignore->body.get()) return false;
    // A trigger carried by the ignored body is a Bullet object of its own, not a child of the
    // body's compound, so the pointer check above does not catch it; its owner does.
    if (o->getUserIndex() == kColliderObject) {
        auto* r = static_cast<const ColliderRec*>(o->getUserPointer());
        if (r->owner == ignore) return false;
    }
    return true;
}

// Boxes are settled in needsCollision and report through onExactHit; other shapes come through
// addSingleResult. Both lower the same closest fraction, so `child` is written on both paths to
// belong to the hit that is finally kept.
struct RayCallback : ExactBoxRay<btCollisionWorld::ClosestRayResultCallback> {
    RayCallback(const btVector3& from, const btVector3& to, unsigned mask, const BodyRec* ignore)
        : ExactBoxRay(from, to), mask(mask), ignore(ignore) {}
    bool wanted(btBroadphaseProxy* proxy) const override { return wantedProxy(proxy, mask, ignore); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // The compound child that was hit names the collider.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    // Without the reset, a child index from a farther compound hit would be passed to colliderOf
    // along with the nearer box.
    void onExactHit() override { child = -1; }
    unsigned mask;
    const BodyRec* ignore;
    int child = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(unsigned mask, const BodyRec* ignore) : mask(mask), ignore(ignore) {}
    // Once one overlap is found the remaining proxies are turned away, as the answer can no longer
    // change.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return !hit && wantedProxy(proxy, mask, ignore); }
    btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int,
                             int) override {
        // Bullet may also report points a small gap apart, so only penetration counts: -0.01 sets
        // the flag, 0 or 0.01 does not.
        if (p.getDistance() < 0.f) hit = true;
        return 0;
    }
    unsigned mask;
    const BodyRec* ignore;
    bool hit = false;
};

}  // namespace

// `hit` is left untouched whenever this returns false.
bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, unsigned mask,
                           const Rigidbody* ignore) {
    syncTransforms();
    Vec3 d = direction.normalized();
    // The negated comparison also turns away a NaN distance.
    if (d.sqrLength() == 0.f || !(maxDistance > 0.f)) return false;
    btVector3 from = bt(origin), to = bt(origin + d * maxDistance);
    RayCallback cb(from, to, mask, ignore ? Access::rec(*ignore) : nullptr);
    impl_->world->rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    ColliderRec* r = colliderOf(cb.m_collisionObject, cb.child);
    if (!r) return false;
    hit.collider = r->collider;
    hit.rigidbody = r->owner ? r->owner->rb : nullptr;
    hit.point = vec(cb.m_hitPointWorld);
    hit.normal = vec(cb.m_hitNormalWorld.normalized());
    // `d` has unit length, so the fraction scales straight to a distance: 0.25 of a ray of 20
    // gives 5.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return true;
}

bool PhysicsWorld::checkBox(Vec3 center, Vec3 halfExtents, Quat rotation, unsigned mask, const Rigidbody* ignore) {
    syncTransforms();
    btBoxShape box(bt(halfExtents));
    box.setMargin(0.f);
    // The probe is never added to the world, and it keeps a plain pointer to `box`, which
    // therefore has to outlive it.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(pose(center, rotation));
    OverlapCallback cb(mask, ignore ? Access::rec(*ignore) : nullptr);
    impl_->world->contactTest(&probe, cb);
    return cb.hit;
}

// Hashes raw float bits in the order of `bodies`, so a difference in the last bit of a value or in
// that order changes what is hashed. It reads the poses Bullet holds now, without syncing
// transforms first.
uint64_t PhysicsWorld::stateHash() const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const void* data, size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    auto mixVector = [&](const btVector3& v) {
        // Copied out one by one because btVector3 stores a fourth component that is not part of
        // the value.
        float f[3] = {v.x(), v.y(), v.z()};
        mix(f, sizeof f);
    };
    for (const auto& b : impl_->bodies) {
        if (!b->inWorld) continue;
        mix(&b->id, sizeof b->id);
        const btTransform& t = b->body->getWorldTransform();
        mixVector(t.getOrigin());
        btQuaternion q = t.getRotation();
        float qf[4] = {q.x(), q.y(), q.z(), q.w()};
        mix(qf, sizeof qf);
        mixVector(b->body->getLinearVelocity());
        mixVector(b->body->getAngularVelocity());
    }
    return h;
}

}  // namespace platform
