#pragma once
// What the world keeps for each registered rigid body and collider, and the world's internals.
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics.h"
#include "platform/physics/pair_tracker.h"

namespace platform::physics_detail {

/// Broadphase groups; each group's mask says what it may touch.
namespace Group {
constexpr int Ground = 1;          ///< static triangle meshes
constexpr int StaticObstacle = 2;  ///< other static solid colliders
constexpr int Dynamic = 4;         ///< solid colliders of rigid bodies (kinematic included)
constexpr int StaticTrigger = 8;
constexpr int MovingTrigger = 16;         ///< triggers carried by a rigid body
constexpr int StaticHearingTrigger = 32;  ///< a static trigger that also hears other triggers
constexpr int MovingHearingTrigger = 64;  ///< a carried trigger that also hears other triggers
constexpr int None = 0;                   ///< a body with no solid collider
constexpr int Hearing = StaticHearingTrigger | MovingHearingTrigger;
}  // namespace Group

/// What a group may touch. Triggers pair with other triggers only where one side hears them; two
/// static ones never (neither moves, Bullet skips the pair).
inline int maskOf(int group) {
    using namespace Group;
    switch (group) {
    case Ground: return Dynamic;
    case StaticObstacle: return Dynamic | MovingTrigger | MovingHearingTrigger;
    case Dynamic: return Ground | StaticObstacle | Dynamic | StaticTrigger | MovingTrigger | Hearing;
    case StaticTrigger: return Dynamic | MovingHearingTrigger;
    case MovingTrigger: return Dynamic | StaticObstacle | Hearing;
    case StaticHearingTrigger: return Dynamic | MovingTrigger | MovingHearingTrigger;
    case MovingHearingTrigger: return Dynamic | StaticObstacle | StaticTrigger | MovingTrigger | Hearing;
    default: return 0;
    }
}

/// userIndex of our Bullet objects: what their userPointer points at.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct BodyRec;
class VehicleRec;

struct Access {
    static ColliderRec*& rec(Collider& c) { return c.rec_; }
    static ColliderRec* rec(const Collider& c) { return c.rec_; }
    static BodyRec*& rec(Rigidbody& rb) { return rb.rec_; }
    static BodyRec* rec(const Rigidbody& rb) { return rb.rec_; }
    static Vec3& pendingVelocity(Rigidbody& rb) { return rb.pendingVelocity_; }
    static Vec3& pendingAngularVelocity(Rigidbody& rb) { return rb.pendingAngularVelocity_; }
};

struct ColliderRec {
    uint32_t id = 0;
    Collider* collider = nullptr;  ///< live while registered
    std::weak_ptr<Component> weak; ///< for events that outlive the registration
    BodyRec* owner = nullptr;
    int childIndex = -1;           ///< in the owner's compound (solid colliders only)
    bool trigger = false;
    bool hears = false;            ///< a trigger that hears other triggers (as built)
    bool built = false;
    int group = 0;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;  ///< triangle data of a mesh shape
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;      ///< static or trigger object; null inside a compound
    uint64_t seenVersion = 0;      ///< static: transform version at the last sync
    uint64_t relativeVersion = 0;  ///< carried: collider version minus the owner's, at the last build
    btTransform local;             ///< carried trigger: pose relative to the owner's centre-of-mass frame
    Vec3 scale = Vec3::one();      ///< object scale the shape was made at
};

struct BodyRec {
    uint32_t id = 0;
    Rigidbody* rb = nullptr;
    std::weak_ptr<Component> weak;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;     ///< shape of a body without solid colliders
    std::vector<ColliderRec*> solids;               ///< carried solid colliders, in registration order
    std::vector<ColliderRec*> children;             ///< the solids with a shape, by compound child index
    std::vector<ColliderRec*> triggers;             ///< carried triggers
    bool asleep = false;                            ///< pose written back once after falling asleep
    std::unique_ptr<VehicleRec> vehicle;
    bool inWorld = false;
    bool everBuilt = false;
    bool shapeDirty = true;
    bool wheelsDirty = true;
    uint64_t seenVersion = 0;
    Vec3 preStepVelocity;

    // Settings as last applied to Bullet.
    float mass = -1.f, drag = -1.f, angularDrag = -1.f;
    bool kinematic = false, gravity = true;
    Vec3 linearFactor = Vec3::one();
    Vec3 com;
    int group = Group::None;
};

/// A queued trigger exit whose collider left the world.
struct RemovalExit {
    std::weak_ptr<Component> a, aBody, b, bBody;
    bool tellA = true, tellB = true;  ///< false for a trigger that does not hear the other trigger
};

}  // namespace platform::physics_detail

namespace platform {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Bullet
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    // Registered components
    uint32_t nextId = 1;
    std::vector<std::unique_ptr<physics_detail::ColliderRec>> colliders;
    std::vector<std::unique_ptr<physics_detail::BodyRec>> bodies;
    std::vector<physics_detail::ColliderRec*> statics;  ///< static colliders and static triggers
    /// Static colliders are checked for moves in slices: each step those near a moving body (in a
    /// broadphase pair with one) and 1/kStaticSlices of all the others; queries check them all.
    static constexpr size_t kStaticSlices = 16;
    size_t staticCursor = 0;
    std::vector<physics_detail::ColliderRec*> unbuilt;
    std::unordered_map<uint32_t, physics_detail::ColliderRec*> byId;
    bool ownersDirty = false;
    bool anyBodyDirty = false;

    // Events
    /// (trigger id, other id); a pair of two triggers as (lower id, higher id).
    physics_detail::PairTracker triggerPairs;
    /// Unordered solid pairs. A pair that loses its contact points has not necessarily let go: a
    /// ball pressed on a wall loses its points for single steps, and a bus pushing on a wall rocks
    /// off it by a few centimetres and back about once a second. So a pair without points begins
    /// again only once the two have moved more than kContactApartMetres apart at the point where
    /// they last touched (a real re-hit after a short pull back), or after kContactGraceSteps steps
    /// (1 s) without touching.
    static constexpr int kContactGraceSteps = 50;
    static constexpr float kContactApartMetres = 0.1f;
    physics_detail::PairTracker contactPairs{kContactGraceSteps};
    /// Where each touching or lingering solid pair last touched: its deepest point on both
    /// colliders' objects and the normal, in the frames of those objects.
    struct ContactAnchor {
        uint32_t idA = 0, idB = 0;  ///< the manifold's body 0 and body 1
        btVector3 localA, localB, normalB;
    };
    std::unordered_map<physics_detail::PairTracker::Key, ContactAnchor> contactAnchors;
    /// Lets go of the lingering pairs that have moved apart (before a step's contacts are scanned).
    void releaseSeparatedContacts();
    std::vector<physics_detail::RemovalExit> removalExits;
    long steps = 0;

    // Registration (components call these from their hooks).
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void refreshCollider(Collider& c);
    void markBodyDirty(physics_detail::BodyRec& b) {
        b.shapeDirty = true;
        anyBodyDirty = true;
    }

    // build.cpp
    void flush();
    void buildCollider(physics_detail::ColliderRec& r);
    void unbuildCollider(physics_detail::ColliderRec& r);
    void rebuildBody(physics_detail::BodyRec& b);
    void removeBodyFromWorld(physics_detail::BodyRec& b);
    void applySettings(physics_detail::BodyRec& b, bool force);
    physics_detail::BodyRec* findOwner(const Collider& c) const;

    // sync.cpp
    void syncPoses(bool allStatics);
    bool syncStatic(physics_detail::ColliderRec& r, std::vector<physics_detail::ColliderRec*>& rescaled);
    /// Wakes the sleeping bodies whose bounds overlap the box: a static collider appeared, went or
    /// moved there, and a sleeping body would not notice.
    void wakeAround(const btVector3& min, const btVector3& max);
    void writeBack();

    // events.cpp
    void scanAndDispatch();
    void queueRemovalExits(physics_detail::ColliderRec& r);

    void step(float dt);
};

namespace physics_detail {
/// Local frame of a collider's shape: its object's world pose plus `center` (scale applied).
btTransform colliderWorldPose(const Collider& c);
/// The centre-of-mass frame of a body in the world, from its object's transform.
btTransform bodyWorldPose(const Rigidbody& rb);
/// The shape of a collider at its object's current scale; null (logged) when it cannot be made.
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, ColliderRec& rec);
/// The collider that a manifold point names on a Bullet object of ours.
ColliderRec* colliderOf(const btCollisionObject* o, int childIndex);
}  // namespace physics_detail

}  // namespace platform
