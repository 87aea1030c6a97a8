// The physics components: their accessors, hooks and reflection.
#include <cmath>

#include "platform/bullet/convert.h"
#include "platform/bullet/records.h"
#include "platform/bullet/wheel_vehicle.h"
#include "platform/log.h"

namespace platform {

using namespace physics_detail;

namespace {

// Bullet's setLinearVelocity does not apply the linear factor, so frozen axes are zeroed here.
Vec3 frozen(const Rigidbody& rb, Vec3 v) {
    if (rb.freezePositionX) v.x = 0;
    if (rb.freezePositionY) v.y = 0;
    if (rb.freezePositionZ) v.z = 0;
    return v;
}

// Null without a record and also until flush has put the body in the world. The velocity accessors
// then fall back on the pending values.
btRigidBody* liveBody(const Rigidbody& rb) {
    BodyRec* r = Access::rec(rb);
    return r && r->inWorld ? r->body.get() : nullptr;
}

}  // namespace

// ---- Rigidbody ----

Rigidbody::~Rigidbody() {
    if (rec_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->impl().removeBody(*this);
}

Vec3 Rigidbody::velocity() const {
    if (btRigidBody* b = liveBody(*this)) return vec(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::setVelocity(Vec3 v) {
    v = frozen(*this, v);
    // Kept for a body that is not in the world yet; its first rebuild starts from it. For a live
    // body, removeBody replaces it with the real velocity.
    pendingVelocity_ = v;
    if (btRigidBody* b = liveBody(*this)) {
        b->setLinearVelocity(bt(v));
        // A zero velocity does not wake a sleeping body.
        if (v.sqrLength() > 0) b->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = liveBody(*this)) return vec(b->getAngularVelocity()) * kRad2Deg;
    return pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 degPerSecond) {
    pendingAngularVelocity_ = degPerSecond;
    if (btRigidBody* b = liveBody(*this)) {
        // 180 degrees per second reach Bullet as 3.14 rad/s.
        b->setAngularVelocity(bt(degPerSecond * kDeg2Rad));
        if (degPerSecond.sqrLength() > 0) b->activate(true);
    }
}

// Without a live body the force is dropped, not stored as a velocity would be. Bullet clears
// forces after stepping, so a steady push needs repeated calls.
void Rigidbody::addForce(Vec3 newtons) {
    if (btRigidBody* b = liveBody(*this)) {
        b->applyCentralForce(bt(newtons));
        b->activate(true);
    }
}

// Changes the velocity at once by impulse over mass: 10 N·s on 5 kg adds 2 m/s. Like a force, it
// is lost without a live body.
void Rigidbody::addImpulse(Vec3 newtonSeconds) {
    if (btRigidBody* b = liveBody(*this)) {
        b->applyCentralImpulse(bt(newtonSeconds));
        b->activate(true);
    }
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = liveBody(*this);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = liveBody(*this)) b->activate(true);
}

// With a record, the new vehicle is built at the next flush, which destroys the old one. Without a
// record the wheels wait for the body's first build.
void Rigidbody::setWheels(std::vector<WheelSetup> wheels) {
    wheels_ = std::move(wheels);
    if (rec_)
        if (PhysicsWorld* w = PhysicsWorld::find()) {
            rec_->wheelsDirty = true;
            w->impl().markBodyDirty(*rec_);
        }
}

WheelVehicle* Rigidbody::wheelVehicle() {
    if (!rec_) return nullptr;
    // Finishes pending work now, so a call straight after setWheels already gets the new vehicle.
    // The pointer is good until a rebuild replaces the vehicle or the body is removed; without
    // wheels it is null.
    if (rec_->shapeDirty || rec_->wheelsDirty || !rec_->inWorld)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->impl().flush();
    return rec_ ? rec_->vehicle.get() : nullptr;
}

void Rigidbody::onEnable() { PhysicsWorld::get().impl().addBody(*this); }

void Rigidbody::onDisable() {
    if (rec_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->impl().removeBody(*this);
}

// removeBody clears rec_, so going through onDisable a second time does nothing.
void Rigidbody::onDestroy() { onDisable(); }

void Rigidbody::reflect(Reflect<Rigidbody>& r) {
    r.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezePositionX", &Rigidbody::freezePositionX)
        .field("freezePositionY", &Rigidbody::freezePositionY)
        .field("freezePositionZ", &Rigidbody::freezePositionZ)
        .field("centerOfMass", &Rigidbody::centerOfMass)
        .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
        .op("WakeUp", &Rigidbody::wakeUp);
}

// ---- Collider ----

Collider::~Collider() {
    if (rec_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->impl().removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The owner found at registration or by the last flush, null for a static collider. Without a
    // record the search below goes by which bodies are active instead.
    if (rec_) return rec_->owner ? rec_->owner->rb : nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (rb->isActiveAndOn()) return rb;
    return nullptr;
}

// refreshCollider drops the built shape and queues the collider, so changed fields are read at the
// next flush.
void Collider::refresh() {
    shapeChanged();
    if (rec_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->impl().refreshCollider(*this);
}

// The setting helps choose a trigger's collision group, which Bullet takes when the object is
// added, so the object has to be built again.
void Collider::setHearsTriggers(bool on) {
    if (hearsTriggers_ == on) return;
    hearsTriggers_ = on;
    if (rec_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->impl().refreshCollider(*this);
}

void Collider::onEnable() {
    // Runs before registration, so the collider's shape data is renewed before anything is built
    // from it.
    shapeChanged();
    PhysicsWorld::get().impl().addCollider(*this);
}

void Collider::onDisable() {
    if (rec_)
        if (PhysicsWorld* w = PhysicsWorld::find()) w->impl().removeCollider(*this);
}

void Collider::onDestroy() { onDisable(); }

void Collider::reflect(Reflect<Collider>& r) {
    r.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center).op("Refresh", &Collider::refresh);
}

void BoxCollider::reflect(Reflect<BoxCollider>& r) { r.base<Collider>().field("size", &BoxCollider::size); }

void SphereCollider::reflect(Reflect<SphereCollider>& r) { r.base<Collider>().field("radius", &SphereCollider::radius); }

void CapsuleCollider::reflect(Reflect<CapsuleCollider>& r) {
    r.base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

void MeshCollider::reflect(Reflect<MeshCollider>& r) {
    r.base<Collider>()
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles)
        .field("strip", &MeshCollider::strip)
        .field("stripWidth", &MeshCollider::stripWidth);
}

// Collider itself is not registered; its fields reach the four shapes through base<Collider>().
void registerPhysicsTypes() {
    registerComponent<Rigidbody>("Rigidbody");
    registerComponent<BoxCollider>("BoxCollider");
    registerComponent<SphereCollider>("SphereCollider");
    registerComponent<CapsuleCollider>("CapsuleCollider");
    registerComponent<MeshCollider>("MeshCollider");
}

}  // namespace platform
