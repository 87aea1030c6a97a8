/*
 * Builds one driving scene behind the World interface in two ways: on the platform engine's
 * components, or on Bullet objects wired by hand. Both constructors take box positions from
 * boxCentres, the mesh road from roadMesh and the bus controls from kControls, so the work being
 * compared stays alike. Each constructor also runs kWarmUp steps before returning, so makeWorld
 * hands over a bus already under way. Stays counted during that warm-up remain in the total, so a
 * caller measuring a run must subtract the value read at its start.
 */
#include "worlds.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/bullet/chassis_raycaster.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/vehicle.h"

namespace bench {

namespace {

using namespace platform;

const VehicleControls kControls{0.35f, 0.f, 0.6f, 0.f};  // a steady circle of about 30 m
constexpr int kWarmUp = 300;

/// Box centres: on a grid over 400 x 400 m, none within 45 m of the bus's circle.
std::vector<Vec3> boxCentres(int n) {
    std::vector<Vec3> out;
    // The fixed seed gives each flavour the same boxes, and the boxes of a smaller n are the first
    // ones of a larger n. Changing the order of draws moves the whole set.
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(-200.f, 200.f);
    while (static_cast<int>(out.size()) < n) {
        Vec3 p{u(rng), 1.5f, u(rng)};
        // Draws too near the circle's centre at (15, 0) are thrown away: x 50, z 20 lies about
        // 40.3 m off and is rejected, x 70, z 0 lies 55 m off and is kept. Boxes are not tested
        // against each other, so they may overlap.
        if (std::hypot(p.x - 15.f, p.z) > 45.f) out.push_back(p);
    }
    return out;
}

/// A 10 000-triangle road surface: 100 x 50 quads over 400 x 400 m at y = 0.
void roadMesh(std::vector<Vec3>& v, std::vector<int>& t) {
    const int nx = 100, nz = 50;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) v.push_back({-200.f + 400.f * i / nx, 0.f, -200.f + 400.f * j / nz});
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            // A row holds nx + 1 = 101 vertices, so c is the vertex one row further in z. For i =
            // 0, j = 1 the corners are a = 101, b = 102, c = 202, d = 203.
            int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
            // Both triangles are wound so that their normals point up, towards the bus.
            t.insert(t.end(), {a, c, b, b, c, d});
        }
}

// ---------------------------------------------------------------------------------------------
// Ours

struct StayCounter : Component {
    long stays = 0;
    void onTriggerStay(Collider&) override { ++stays; }
};

class OurWorld : public World {
public:
    explicit OurWorld(const Setup& s) {
        registerVehicleTypes();
        GameObject& g = engine_.createObject("Ground");
        if (s.ground == Ground::Flat) {
            g.transform().setPosition({0, -0.5f, 0});
            auto* b = g.addComponent<BoxCollider>();
            // One metre thick and centred at y = -0.5, so its top lies at y = 0 like the mesh
            // road.
            b->size = {1000, 1, 1000};
            b->refresh();
        } else {
            auto* m = g.addComponent<MeshCollider>();
            roadMesh(m->vertices, m->triangles);
            m->refresh();
        }
        for (Vec3 c : boxCentres(s.boxes)) {
            GameObject& o = engine_.createObject("Box");
            o.transform().setPosition(c);
            auto* b = o.addComponent<BoxCollider>();
            b->size = {2, 3, 2};
            b->refresh();
        }
        if (s.trigger) {
            GameObject& t = engine_.createObject("Area");
            t.transform().setPosition({15, 2, 0});
            auto* b = t.addComponent<BoxCollider>();
            b->size = {80, 4, 80};
            b->isTrigger = true;
            b->refresh();
            // Stays null when the setup has no trigger, and stays() then reports 0.
            counter_ = t.addComponent<StayCounter>();
        }
        bus_ = engine_.createObject("Bus").addComponent<VehicleController>();
        Input::get().setVehicleControls(kControls);
        for (int i = 0; i < kWarmUp; ++i) step();
    }
    void step() override { engine_.frame(Clock::kFixedDeltaTime); }
    long stays() const override { return counter_ ? counter_->stays : 0; }
    float busSpeed() const override { return bus_->forwardSpeed(); }

private:
    Engine engine_;
    VehicleController* bus_ = nullptr;
    StayCounter* counter_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Raw Bullet

class RawWorld : public World {
public:
    // The tuned flag changes three things: which bounds are refreshed each step, which raycaster
    // the wheels use, and what the trigger pairs with. Everything else must stay common to both
    // raw flavours or their ratio loses its meaning.
    RawWorld(const Setup& s, bool tuned) : tuned_(tuned) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        if (tuned) world_.setForceUpdateAllAabbs(false);
        const int dynamicOnly = btBroadphaseProxy::DefaultFilter;
        const int staticGroup = btBroadphaseProxy::StaticFilter;
        // Ground
        if (s.ground == Ground::Flat) {
            ground_ = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.f);
        } else {
            std::vector<Vec3> v;
            roadMesh(v, indices_);
            for (Vec3 p : v) vertices_.push_back(btVector3(p.x, p.y, p.z));
            // Bullet keeps pointers into indices_ and vertices_ rather than copies, so both are
            // members and must not be resized after this. The vertex stride is a whole btVector3,
            // including its padding component.
            mesh_ = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices_.size() / 3), indices_.data(),
                                                                  3 * static_cast<int>(sizeof(int)),
                                                                  static_cast<int>(vertices_.size()), &vertices_[0][0],
                                                                  static_cast<int>(sizeof(btVector3)));
            ground_ = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
        }
        addStatic(ground_.get(), btTransform::getIdentity());
        // Boxes
        boxShape_ = std::make_unique<btBoxShape>(btVector3(1, 1.5f, 1));
        for (Vec3 c : boxCentres(s.boxes)) addStatic(boxShape_.get(), btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
        // Bus: a 12 t box chassis, centre of mass 1.1 m up, four wheels as the kit's defaults.
        chassisBox_ = std::make_unique<btBoxShape>(btVector3(1.275f, 1.35f, 6.f));
        compound_ = std::make_unique<btCompoundShape>();
        // A Bullet body's origin is its centre of mass, so the box is shifted up by 1.75 - 1.1 =
        // 0.65 m. Its underside then starts 1.75 - 1.35 = 0.4 m above the ground.
        compound_->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.75f - 1.1f, 0)), chassisBox_.get());
        btVector3 inertia;
        compound_->calculateLocalInertia(12000.f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(12000.f, nullptr, compound_.get(), inertia);
        chassis_ = std::make_unique<btRigidBody>(info);
        chassis_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.1f, 0)));
        // A sleeping chassis would stop responding to the wheels, so it is kept awake.
        chassis_->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(chassis_.get());
        if (tuned)
            raycaster_ = std::make_unique<physics_detail::ChassisSkippingRaycaster>(world_, *chassis_, staticGroup | dynamicOnly);
        else
            raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(&world_);
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, chassis_.get(), raycaster_.get());
        vehicle_->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            // Wheels 0 and 1 are the front pair, 2 and 3 the rear; step() relies on this order.
            // The mounts start 0.73 m above ground, while rest length plus radius is 0.85 m, so
            // the springs begin compressed by 0.12 m.
            btVector3 cs((i % 2 ? 1.05f : -1.05f), 0.73f - 1.1f, i < 2 ? 3.4f : -2.7f);
            btWheelInfo& w = vehicle_->addWheel(cs, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.35f, 0.5f, tuning_, i < 2);
            w.m_suspensionStiffness = 20.f;
            w.m_wheelsDampingCompression = w.m_wheelsDampingRelaxation = 2.3f;
            w.m_frictionSlip = 1.f;
            w.m_rollInfluence = 0.2f;
            w.m_maxSuspensionForce = 1e7f;
            w.m_maxSuspensionTravelCm = 30.f;
        }
        world_.addAction(vehicle_.get());
        // Trigger: a ghost object, its overlaps read from the manifolds after each step.
        if (s.trigger) {
            // Without this callback the ghost's own pair cache would stay empty and scanTrigger
            // would find nothing. It has to be set before the ghost is added.
            world_.getPairCache()->setInternalGhostPairCallback(&ghostCallback_);
            triggerShape_ = std::make_unique<btBoxShape>(btVector3(40, 2, 40));
            ghost_ = std::make_unique<btPairCachingGhostObject>();
            ghost_->setCollisionShape(triggerShape_.get());
            ghost_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(15, 2, 0)));
            ghost_->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
            if (tuned) world_.addCollisionObject(ghost_.get(), btBroadphaseProxy::SensorTrigger, dynamicOnly);
            else world_.addCollisionObject(ghost_.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        }
        for (int i = 0; i < kWarmUp; ++i) step();
    }

    // Members declared after world_ are destroyed before it, so the vehicle and bodies are taken
    // out first, while they still exist. The loop runs backwards because each removal shortens the
    // array.
    ~RawWorld() override {
        world_.removeAction(vehicle_.get());
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
            world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
    }

    void step() override {
        // The same controls the kit makes of the circle: drive on the rear wheels, steer the front.
        float v = chassis_->getLinearVelocity().dot(vehicle_->getForwardVector());
        // Drive fades with the square of speed: 0.75 of full force at 11 m/s, none from 22 m/s.
        float falloff = std::max(0.f, 1.f - (v / 22.f) * (v / 22.f));
        // Steering lock in degrees shrinks linearly from 35 at rest to 10 at 22 m/s, so 22.5 at 11
        // m/s.
        float lock = 35.f + (10.f - 35.f) * std::min(1.f, std::fabs(v) / 22.f);
        for (int i = 0; i < 4; ++i) {
            vehicle_->setSteeringValue(i < 2 ? kControls.steer * lock * 0.01745329f : 0.f, i);
            vehicle_->applyEngineForce(i < 2 ? 0.f : 16000.f * kControls.throttle * falloff * 0.5f, i);
            // Bullet takes the brake as an impulse per step, hence force times 0.02 s: 1400 / 4 *
            // 0.02 = 7 on each front wheel.
            vehicle_->setBrake(i < 2 ? 1400.f / 4 * 0.02f : 0.f, i);
        }
        // Step and substep are equal, so each call advances exactly one substep.
        world_.stepSimulation(0.02f, 1, 0.02f);
        if (ghost_) scanTrigger();
        pose_ = chassis_->getWorldTransform();
    }
    long stays() const override { return stays_; }
    // Magnitude of the whole velocity, sideways and vertical parts included, whereas OurWorld
    // reports forward speed.
    float busSpeed() const override { return chassis_->getLinearVelocity().length(); }

private:
    // Zero mass makes the body static, and the mask keeps static bodies from pairing with each
    // other. The body is owned by statics_; the shape must be kept alive by the caller.
    void addStatic(btCollisionShape* shape, const btTransform& t) {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shape);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(t);
        world_.addRigidBody(body.get(), btBroadphaseProxy::StaticFilter,
                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics_.push_back(std::move(body));
    }
    // Adds one stay per overlapping pair, however many contacts it has. The ghost's cache only
    // says whose bounds overlap; the contacts hang on the matching pair in the world's cache, so
    // this must run after stepSimulation has filled them.
    void scanTrigger() {
        btBroadphasePairArray& pairs = ghost_->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            // getAllContactManifolds appends, so the previous pair's manifolds must go first.
            manifolds_.clear();
            btBroadphasePair* p = world_.getPairCache()->findPair(pairs[i].m_pProxy0, pairs[i].m_pProxy1);
            if (!p || !p->m_algorithm) continue;
            p->m_algorithm->getAllContactManifolds(manifolds_);
            bool inside = false;
            for (int m = 0; m < manifolds_.size() && !inside; ++m)
                for (int c = 0; c < manifolds_[m]->getNumContacts() && !inside; ++c)
                    inside = manifolds_[m]->getContactPoint(c).getDistance() < 0.f;
            if (inside) ++stays_;
        }
    }

    bool tuned_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    // Holds pointers to the four members above, so they must stay declared before it.
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<btVector3> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    std::unique_ptr<btCollisionShape> ground_, boxShape_, chassisBox_, triggerShape_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<std::unique_ptr<btRigidBody>> statics_;
    std::unique_ptr<btRigidBody> chassis_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btVehicleRaycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    btGhostPairCallback ghostCallback_;
    std::unique_ptr<btPairCachingGhostObject> ghost_;
    btManifoldArray manifolds_;
    btTransform pose_;
    long stays_ = 0;
};

}  // namespace

std::unique_ptr<World> makeWorld(Flavour f, const Setup& s) {
    if (f == Flavour::Ours) return std::make_unique<OurWorld>(s);
    return std::make_unique<RawWorld>(s, f == Flavour::RawTuned);
}

const char* name(Flavour f) {
    switch (f) {
    case Flavour::Ours: return "ours";
    case Flavour::Raw: return "raw";
    case Flavour::RawTuned: return "raw_tuned";
    }
    // Reached only by a value outside the enum, which a cast from an integer can produce.
    return "?";
}

}  // namespace bench
