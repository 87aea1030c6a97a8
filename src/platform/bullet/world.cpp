// The physics service: owns the Bullet world and steps it once per engine physics step.
#include "platform/bullet/convert.h"
#include "platform/bullet/records.h"
#include "platform/bullet/wheel_vehicle.h"

namespace platform {

using namespace physics_detail;

PhysicsWorld::Impl::Impl() {
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (about 4 MB,
    // every element written when the world is made, which the garage's showroom bus pays in the
    // menu's first frame). A level has a few dozen touching pairs at most; past the pools Bullet
    // allocates each one on its own.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Only moving objects get new bounds each step; static ones are updated when they move.
    world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    // Components may outlive the world (a test that drops its engine's services first): unhook them.
    for (auto& b : bodies) {
        removeBodyFromWorld(*b);
        Access::rec(*b->rb) = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object) world->removeCollisionObject(c->object.get());
        Access::rec(*c->collider) = nullptr;
    }
}

void PhysicsWorld::Impl::step(float dt) {
    flush();
    syncPoses(false);
    for (auto& b : bodies)
        if (b->inWorld) b->preStepVelocity = vec(b->body->getLinearVelocity());
    for (auto& b : bodies)
        if (b->inWorld && b->vehicle) b->vehicle->beforeStep(dt);
    // One step of exactly dt: no substeps, no interpolation.
    world->stepSimulation(dt, 0, dt);
    ++steps;
    writeBack();
    scanAndDispatch();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::get() { return Engine::current().ensureService<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::find() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<PhysicsWorld>() : nullptr;
}

Vec3 PhysicsWorld::gravity() const { return vec(impl_->world->getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->world->setGravity(bt(g));
    for (auto& b : impl_->bodies)
        if (b->inWorld && b->gravity) {
            b->body->setGravity(bt(g));
            b->body->activate(true);
        }
}

void PhysicsWorld::fixedStep(Engine&, float dt) { impl_->step(dt); }

long PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::syncTransforms() {
    impl_->flush();
    impl_->syncPoses(true);
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

}  // namespace platform
