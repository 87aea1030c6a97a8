// Between the scene and Bullet: transforms moved by game code go into the world before a step,
// simulated poses come back out after it.
#include "platform/bullet/convert.h"
#include "platform/bullet/records.h"

namespace platform {

using namespace physics_detail;

void PhysicsWorld::Impl::syncPoses() {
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
    std::vector<ColliderRec*> rescaled;
    for (ColliderRec* r : statics) {
        const Transform& t = r->collider->transform();
        uint64_t v = t.version();
        if (v == r->seenVersion) continue;
        r->seenVersion = v;
        if (t.lossyScale() != r->scale) {
            rescaled.push_back(r);  // the shape is made at the object's scale: make it again
            continue;
        }
        r->object->setWorldTransform(colliderWorldPose(*r->collider));
        world->updateSingleAabb(r->object.get());
    }
    for (ColliderRec* r : rescaled) {
        unbuildCollider(*r);
        buildCollider(*r);
    }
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
