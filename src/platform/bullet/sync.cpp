// Between the scene and Bullet: transforms moved by game code go into the world before a step,
// simulated poses come back out after it.
#include "platform/bullet/convert.h"
#include "platform/bullet/records.h"

namespace platform {

using namespace physics_detail;

void PhysicsWorld::Impl::syncPoses(bool allStatics) {
    for (auto& up : bodies) {
        BodyRec& b = *up;
        if (!b.inWorld) continue;
        applySettings(b, false);
        btRigidBody& body = *b.body;
        const Transform& t = b.rb->transform();
        uint64_t v = t.version();
        if (v != b.seenVersion) {
            // Game code moved the object: teleport the body (a kinematic body is driven this way).
            btTransform p = bodyWorldPose(*b.rb);
            if (b.kinematic) {
                body.setWorldTransform(p);
            } else {
                body.setCenterOfMassTransform(p);
                body.activate(true);
                b.asleep = false;
            }
            world->updateSingleAabb(&body);
            b.seenVersion = v;
        }
        for (ColliderRec* c : b.children)
            if (c->collider->transform().version() - v != c->relativeVersion) markBodyDirty(b);
        for (ColliderRec* c : b.triggers) {
            if (!c->object) continue;
            if (c->collider->transform().version() - v != c->relativeVersion) {
                c->local = body.getWorldTransform().inverse() * colliderWorldPose(*c->collider);
                c->relativeVersion = c->collider->transform().version() - v;
            }
            c->object->setWorldTransform(body.getWorldTransform() * c->local);
        }
    }
    if (anyBodyDirty) flush();

    // Static colliders that game code moved. Polling every one every step would cost as much as
    // the step itself in a city of boxes, so: every step those that a moving body could touch
    // (their bounds overlap its bounds in the broadphase), and a slice of the rest in turn.
    std::vector<ColliderRec*> rescaled;
    if (allStatics || statics.size() <= 64) {
        for (ColliderRec* r : statics) syncStatic(*r, rescaled);
    } else {
        btOverlappingPairCache* pairs = world->getPairCache();
        btBroadphasePair* pair = pairs->getOverlappingPairArrayPtr();
        for (int i = 0, n = pairs->getNumOverlappingPairs(); i < n; ++i)
            for (btBroadphaseProxy* proxy : {pair[i].m_pProxy0, pair[i].m_pProxy1}) {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (o->getUserIndex() != kColliderObject) continue;
                auto* r = static_cast<ColliderRec*>(o->getUserPointer());
                if (!r->owner) syncStatic(*r, rescaled);
            }
        size_t slice = (statics.size() + kStaticSlices - 1) / kStaticSlices;
        for (size_t k = 0; k < slice; ++k) {
            if (staticCursor >= statics.size()) staticCursor = 0;
            syncStatic(*statics[staticCursor++], rescaled);
        }
    }
    for (ColliderRec* r : rescaled) {
        unbuildCollider(*r);
        buildCollider(*r);
    }
}

bool PhysicsWorld::Impl::syncStatic(ColliderRec& r, std::vector<ColliderRec*>& rescaled) {
    const Transform& t = r.collider->transform();
    uint64_t v = t.version();
    if (v == r.seenVersion) return false;
    r.seenVersion = v;
    if (t.lossyScale() != r.scale) {
        rescaled.push_back(&r);  // the shape is made at the object's scale: make it again
        return true;
    }
    btVector3 oldMin = r.object->getBroadphaseHandle()->m_aabbMin, oldMax = r.object->getBroadphaseHandle()->m_aabbMax;
    r.object->setWorldTransform(colliderWorldPose(*r.collider));
    world->updateSingleAabb(r.object.get());
    const btBroadphaseProxy* p = r.object->getBroadphaseHandle();
    wakeAround(oldMin, oldMax);
    wakeAround(p->m_aabbMin, p->m_aabbMax);
    return true;
}

void PhysicsWorld::Impl::wakeAround(const btVector3& min, const btVector3& max) {
    struct Wake : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kBodyObject && o->getActivationState() == ISLAND_SLEEPING) o->activate(true);
            return true;
        }
    } wake;
    broadphase->aabbTest(min, max, wake);
}

void PhysicsWorld::Impl::writeBack() {
    for (auto& up : bodies) {
        BodyRec& b = *up;
        if (!b.inWorld || b.kinematic) continue;
        btRigidBody& body = *b.body;
        bool sleeping = body.getActivationState() == ISLAND_SLEEPING;
        if (sleeping && b.asleep) continue;  // nothing moved since it fell asleep
        b.asleep = sleeping;
        const btTransform& w = body.getWorldTransform();
        Transform& t = b.rb->transform();
        Quat q = quat(w.getRotation());
        Vec3 origin = vec(w.getOrigin()) - q * scale(t.lossyScale(), b.com);
        t.setPositionAndRotation(origin, q);
        b.seenVersion = t.version();
    }
}

}  // namespace platform
