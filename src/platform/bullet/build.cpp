// Registration of components and the Bullet objects built for them.
#include <algorithm>
#include <cmath>

#include "platform/bullet/convert.h"
#include "platform/bullet/records.h"
#include "platform/bullet/wheel_vehicle.h"
#include "platform/log.h"

namespace platform {

using namespace physics_detail;

namespace {

// Does nothing when x is absent, so callers can erase from both solids and triggers without asking
// which list holds it.
template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// Destroys the record, so x dangles afterwards and this must be the last use of it. The last
// element takes the freed place, so the vector's order is not kept.
template <class T>
void eraseOwned(std::vector<std::unique_ptr<T>>& v, T* x) {
    auto it = std::find_if(v.begin(), v.end(), [x](const std::unique_ptr<T>& p) { return p.get() == x; });
    if (it != v.end()) {
        std::swap(*it, v.back());
        v.pop_back();
    }
}

constexpr float kSleepLinear = 0.02f;   ///< m/s below which a body may fall asleep (after 2 s)
constexpr float kSleepAngular = 0.02f;  ///< rad/s

}  // namespace

// ---- registration ----

BodyRec* PhysicsWorld::Impl::findOwner(const Collider& c) const {
    // Starts at the collider's own object and climbs, so the nearest body wins. A Rigidbody
    // without a record, such as a disabled one, is passed over.
    for (const GameObject* o = &c.gameObject(); o; o = o->parent())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (Access::rec(*rb)) return Access::rec(*rb);
    return nullptr;
}

// Only makes the record and queues it; flush builds the shape and the Bullet object later. A
// collider that already has a record is left as it is.
void PhysicsWorld::Impl::addCollider(Collider& c) {
    if (Access::rec(c)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->id = nextId++;
    rec->collider = &c;
    rec->weak = c.sharedFromThis();
    rec->trigger = c.isTrigger;
    if (c.isTrigger && c.shape() == ColliderShape::Mesh) {
        logWarning("Physics", "MeshCollider on \"" + c.gameObject().path() + "\": a mesh cannot be a trigger, it collides");
        rec->trigger = false;
    }
    rec->owner = findOwner(c);
    if (rec->owner) {
        (rec->trigger ? rec->owner->triggers : rec->owner->solids).push_back(rec.get());
        if (c.shape() == ColliderShape::Mesh)
            logWarning("Physics", "MeshCollider on \"" + c.gameObject().path() + "\": meshes are static only, ignored on a rigid body");
    }
    Access::rec(c) = rec.get();
    unbuilt.push_back(rec.get());
    byId[rec->id] = rec.get();
    // Moving the unique_ptr does not move the record, so the raw pointers stored above stay valid.
    colliders.push_back(std::move(rec));
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    ColliderRec* r = Access::rec(c);
    if (!r) return;
    // Runs first, while the record and its contact pairs still exist. The record itself is
    // destroyed last, after every list here has let go of it.
    queueRemovalExits(*r);
    contactPairs.removeId(r->id);
    unbuildCollider(*r);
    if (r->owner) {
        eraseValue(r->owner->solids, r);
        eraseValue(r->owner->triggers, r);
    }
    eraseValue(unbuilt, r);
    byId.erase(r->id);
    Access::rec(c) = nullptr;
    eraseOwned(colliders, r);
}

void PhysicsWorld::Impl::refreshCollider(Collider& c) {
    ColliderRec* r = Access::rec(c);
    if (!r) return;
    bool wasTrigger = r->trigger;
    // Must come before the trigger flag changes: unbuildCollider reads the old kind to decide
    // whether the owner's compound has to be rebuilt.
    unbuildCollider(*r);
    r->trigger = c.isTrigger && c.shape() != ColliderShape::Mesh;
    if (r->owner && wasTrigger != r->trigger) {
        eraseValue(r->owner->solids, r);
        eraseValue(r->owner->triggers, r);
        (r->trigger ? r->owner->triggers : r->owner->solids).push_back(r);
    }
    if (wasTrigger != r->trigger) {
        // The pair's kind changes: what it touched is reported afresh.
        queueRemovalExits(*r);
        contactPairs.removeId(r->id);
    }
    // A record may already be waiting, and it should stand in the queue once.
    if (std::find(unbuilt.begin(), unbuilt.end(), r) == unbuilt.end()) unbuilt.push_back(r);
}

void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
    if (Access::rec(rb)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->id = nextId++;
    rec->rb = &rb;
    rec->weak = rb.sharedFromThis();
    rec->placeholder = std::make_unique<btSphereShape>(0.1f);
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, rec->placeholder.get());
    rec->body = std::make_unique<btRigidBody>(info);
    rec->body->setUserIndex(kBodyObject);
    rec->body->setUserPointer(rec.get());
    rec->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    Access::rec(rb) = rec.get();
    markBodyDirty(*rec);
    bodies.push_back(std::move(rec));
    // Colliders on this object or below it may now belong to this body; flush searches their
    // owners again.
    ownersDirty = true;
}

void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
    BodyRec* b = Access::rec(rb);
    if (!b) return;
    // Keeps the motion for a later enable: the first rebuild of the next record starts from these
    // values. Bullet works in rad/s, the component in degrees per second.
    if (b->inWorld) {
        Access::pendingVelocity(rb) = vec(b->body->getLinearVelocity());
        Access::pendingAngularVelocity(rb) = vec(b->body->getAngularVelocity()) * kRad2Deg;
    }
    for (auto* list : {&b->solids, &b->triggers}) {
        for (ColliderRec* c : *list) {
            // Comes before the owner is cleared, since unbuildCollider takes a collider without an
            // owner for a static one.
            unbuildCollider(*c);
            c->owner = nullptr;
            c->childIndex = -1;
            if (std::find(unbuilt.begin(), unbuilt.end(), c) == unbuilt.end()) unbuilt.push_back(c);
        }
        list->clear();
    }
    b->children.clear();
    removeBodyFromWorld(*b);
    Access::rec(rb) = nullptr;
    eraseOwned(bodies, b);
    // The released colliders may have another body further up the hierarchy; flush finds it, or
    // builds them as static objects.
    ownersDirty = true;
}

// ---- building ----

void PhysicsWorld::Impl::unbuildCollider(ColliderRec& r) {
    if (r.object) {
        // Bodies asleep against a static object must wake when it goes. The box is read before the
        // removal, because the broadphase handle goes with the object.
        if (!r.owner && r.object->getBroadphaseHandle())
            wakeAround(r.object->getBroadphaseHandle()->m_aabbMin, r.object->getBroadphaseHandle()->m_aabbMax);
        world->removeCollisionObject(r.object.get());
        r.object.reset();
        eraseValue(statics, &r);
    }
    // The owner's compound still points at this shape until rebuildBody makes a new one, so the
    // body has to be rebuilt before the world is stepped again.
    if (r.owner && !r.trigger && r.built) markBodyDirty(*r.owner);
    r.shape.reset();
    r.mesh.reset();
    r.meshVertices.clear();
    r.meshIndices.clear();
    r.built = false;
}

void PhysicsWorld::Impl::buildCollider(ColliderRec& r) {
    if (r.built) return;
    // Set even if no shape comes out, so bad data is not tried again until the collider is
    // unbuilt.
    r.built = true;
    Collider& c = *r.collider;
    r.scale = c.transform().lossyScale();
    r.shape = makeShape(c, r);
    if (!r.shape) return;  // malformed data: logged, the collider stays inert
    if (r.owner && !r.trigger) {
        markBodyDirty(*r.owner);  // joins the compound at the rebuild
        return;
    }
    r.object = std::make_unique<btCollisionObject>();
    r.object->setCollisionShape(r.shape.get());
    r.object->setUserIndex(kColliderObject);
    r.object->setUserPointer(&r);
    if (r.owner) {
        // A trigger carried by a body: kinematic, placed from the body before every step.
        r.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Bullet skips a pair when both sides are inactive; staying active keeps this trigger
        // tested against sleeping bodies.
        r.object->setActivationState(DISABLE_DEACTIVATION);
        btTransform com = r.owner->inWorld ? r.owner->body->getWorldTransform() : bodyWorldPose(*r.owner->rb);
        // The pose relative to the body's centre of mass. Without rotation, a body at x = 10 and a
        // trigger at x = 12 give a local x of 2, and com * local leads back to 12.
        r.local = com.inverse() * colliderWorldPose(c);
        r.object->setWorldTransform(com * r.local);
        // Storing the difference means it stays equal when both versions rise by the same amount.
        r.relativeVersion = c.transform().version() - r.owner->rb->transform().version();
        // Keeps the body from touching the trigger it carries.
        r.object->setIgnoreCollisionCheck(r.owner->body.get(), true);
        r.owner->body->setIgnoreCollisionCheck(r.object.get(), true);
        r.hears = c.hearsTriggers();
        r.group = r.hears ? Group::MovingHearingTrigger : Group::MovingTrigger;
    } else {
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        r.object->setCollisionFlags(flags);
        r.object->setWorldTransform(colliderWorldPose(c));
        // Static objects sleep: pairs of a static object and a sleeping body are then skipped.
        r.object->setActivationState(ISLAND_SLEEPING);
        r.hears = r.trigger && c.hearsTriggers();
        r.group = r.trigger ? (r.hears ? Group::StaticHearingTrigger : Group::StaticTrigger)
                  : c.shape() == ColliderShape::Mesh ? Group::Ground
                                                     : Group::StaticObstacle;
        r.seenVersion = c.transform().version();
        statics.push_back(&r);
    }
    world->addCollisionObject(r.object.get(), r.group, maskOf(r.group));
    // Wakes sleepers that the new object may touch. It has to follow the add, which creates the
    // broadphase handle holding the box.
    if (!r.owner) wakeAround(r.object->getBroadphaseHandle()->m_aabbMin, r.object->getBroadphaseHandle()->m_aabbMax);
}

void PhysicsWorld::Impl::removeBodyFromWorld(BodyRec& b) {
    // The vehicle was built on this body and world, so it goes before the body leaves.
    b.vehicle.reset();
    if (b.inWorld) {
        world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
}

// Compares the component's fields with the copies in the record and passes on what differs, so
// plain assignments to the fields are picked up. With force, as rebuildBody calls it, everything
// is set again.
void PhysicsWorld::Impl::applySettings(BodyRec& b, bool force) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // Bullet takes a mass of 0 as immovable, so a dynamic body gets at least 0.0001.
    float mass = std::max(rb.mass, 1e-4f);
    bool massChanged = force || mass != b.mass || rb.isKinematic != b.kinematic;
    if (massChanged) {
        bool readd = b.inWorld;
        // Bullet looks at a body's flags when it is added, so a body already in the world is taken
        // out for the change and added back.
        if (readd) world->removeRigidBody(&body);
        b.mass = mass;
        b.kinematic = rb.isKinematic;
        btVector3 inertia(0, 0, 0);
        if (!b.kinematic) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(b.kinematic ? 0.f : mass, inertia);
        body.updateInertiaTensor();
        // setMassProps marks a body of mass 0 as static. That mark is cleared so that a kinematic
        // body carries the kinematic flag alone.
        int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        if (b.kinematic || b.vehicle) body.setActivationState(DISABLE_DEACTIVATION);
        else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        if (readd) world->addRigidBody(&body, b.group, maskOf(b.group));
    }
    // setGravity stores a force worked out from the mass, so a new mass needs it again even if
    // useGravity is unchanged. The flag stops Bullet from giving the body the world's gravity
    // whenever it is added.
    if (force || massChanged || rb.useGravity != b.gravity) {
        b.gravity = rb.useGravity;
        body.setFlags(b.gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(b.gravity ? world->getGravity() : btVector3(0, 0, 0));
        body.activate(true);
    }
    // With a drag of 1, d is 0.632, and half a second leaves 0.368^0.5 = 0.607 of the speed. A
    // negative drag counts as 0.
    if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        // Bullet scales velocities by (1 - d)^dt per step: d = 1 - e^-drag gives e^(-drag·dt).
        body.setDamping(std::clamp(1.f - std::exp(-std::max(0.f, rb.drag)), 0.f, 1.f),
                        std::clamp(1.f - std::exp(-std::max(0.f, rb.angularDrag)), 0.f, 1.f));
    }
    Vec3 factor{rb.freezePositionX ? 0.f : 1.f, rb.freezePositionY ? 0.f : 1.f, rb.freezePositionZ ? 0.f : 1.f};
    if (force || factor != b.linearFactor) {
        b.linearFactor = factor;
        body.setLinearFactor(bt(factor));
        // The factor limits later forces and impulses only, so speed already present along a
        // frozen axis is removed here.
        body.setLinearVelocity(body.getLinearVelocity() * bt(factor));
    }
    // Every child sits relative to the centre of mass, so moving it takes a full rebuild.
    if (!force && rb.centerOfMass != b.com) markBodyDirty(b);
}

// Takes the body out of the world, makes a new compound from its solids, applies all settings and
// adds it back. The btRigidBody itself stays the same object, so its velocities survive.
void PhysicsWorld::Impl::rebuildBody(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    bool first = !b.everBuilt;
    // Read before b.com is overwritten below; the vehicle depends on the answer.
    bool comChanged = b.com != rb.centerOfMass;
    if (b.inWorld) {
        world->removeRigidBody(&body);
        b.inWorld = false;
    }
    b.com = rb.centerOfMass;
    btTransform comFrame = bodyWorldPose(rb);
    // Bullet takes a compound's origin as the centre of mass, so children are placed relative to
    // it: with the centre at y = 0.5 and a box at y = 1, unrotated, the child sits at 0.5.
    btTransform inv = comFrame.inverse();
    uint64_t bodyVersion = rb.transform().version();
    b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    b.children.clear();
    for (ColliderRec* c : b.solids) {
        c->childIndex = -1;
        if (!c->built) buildCollider(*c);
        // The object may have been rescaled since its shape was made.
        if (c->shape && c->collider->transform().lossyScale() != c->scale) {
            c->scale = c->collider->transform().lossyScale();
            c->shape = makeShape(*c->collider, *c);
        }
        if (!c->shape) continue;
        // Children and compound grow together, so this index fits both. A collider without a shape
        // keeps -1.
        c->childIndex = static_cast<int>(b.children.size());
        c->relativeVersion = c->collider->transform().version() - bodyVersion;
        b.compound->addChildShape(inv * colliderWorldPose(*c->collider), c->shape.get());
        b.children.push_back(c);
    }
    b.group = b.children.empty() ? Group::None : Group::Dynamic;
    // Has to precede applySettings, which takes the inertia from the shape.
    body.setCollisionShape(b.children.empty() ? static_cast<btCollisionShape*>(b.placeholder.get()) : b.compound.get());
    body.setCenterOfMassTransform(comFrame);
    applySettings(b, true);
    if (first) {
        body.setLinearVelocity(bt(scale(Access::pendingVelocity(rb), b.linearFactor)));
        body.setAngularVelocity(bt(Access::pendingAngularVelocity(rb) * kDeg2Rad));
    }
    // Otherwise the existing vehicle is kept. The centre of mass counts because the vehicle is
    // built with it.
    if (b.wheelsDirty || comChanged || first) {
        b.vehicle.reset();
        if (!rb.wheels().empty())
            b.vehicle = std::make_unique<VehicleRec>(*world, body, scale(rb.centerOfMass, rb.transform().lossyScale()),
                                                     rb.transform().lossyScale(), rb.wheels());
        b.wheelsDirty = false;
    }
    // applySettings ran before a new vehicle existed and could not see it, so the chassis is kept
    // awake here.
    if (b.vehicle) body.setActivationState(DISABLE_DEACTIVATION);
    world->addRigidBody(&body, b.group, maskOf(b.group));
    b.inWorld = true;
    b.everBuilt = true;
    b.seenVersion = bodyVersion;
    b.asleep = false;
    // The centre of mass frame may have moved, so carried triggers are placed again. Those without
    // an object get their pose in buildCollider.
    for (ColliderRec* t : b.triggers) {
        if (!t->object) continue;
        t->local = inv * colliderWorldPose(*t->collider);
        t->relativeVersion = t->collider->transform().version() - bodyVersion;
        t->object->setWorldTransform(comFrame * t->local);
    }
    // Cleared last, because buildCollider above may have called markBodyDirty for this body.
    b.shapeDirty = false;
}

// The order matters: new owners queue colliders, and building colliders marks bodies, so each
// stage leaves its work to the next. With nothing pending it costs three checks.
void PhysicsWorld::Impl::flush() {
    if (ownersDirty) {
        ownersDirty = false;
        for (auto& up : colliders) {
            ColliderRec& r = *up;
            BodyRec* owner = findOwner(*r.collider);
            if (owner == r.owner) continue;
            unbuildCollider(r);
            if (r.owner) {
                eraseValue(r.owner->solids, &r);
                eraseValue(r.owner->triggers, &r);
            }
            r.owner = owner;
            r.childIndex = -1;
            if (owner) (r.trigger ? owner->triggers : owner->solids).push_back(&r);
            if (std::find(unbuilt.begin(), unbuilt.end(), &r) == unbuilt.end()) unbuilt.push_back(&r);
        }
    }
    if (!unbuilt.empty()) {
        // Emptied before the loop, so the loop runs over a list of its own.
        auto pending = std::move(unbuilt);
        unbuilt.clear();
        for (ColliderRec* r : pending) buildCollider(*r);
    }
    if (anyBodyDirty) {
        anyBodyDirty = false;
        for (auto& b : bodies)
            if (b->shapeDirty || b->wheelsDirty || !b->inWorld) rebuildBody(*b);
    }
}

}  // namespace platform
