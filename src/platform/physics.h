#pragma once
// 3D physics: rigid bodies, colliders, trigger volumes, contacts, queries and the wheel rig of
// the vehicle kit. The backend is Bullet (platform/bullet/); nothing here names it.
//
// The world steps once per engine physics step (exactly 0.02 s of game time, after that step's
// fixedUpdate hooks). Events are collected during the step and dispatched right after it, to every
// component on the collider's object and on its rigid body's object (like the engine's other
// hooks, also to components whose base switch is off, as long as their object is active):
//   onTriggerEnter / onTriggerStay / onTriggerExit: per pair of a trigger collider and another
//     collider; stay comes every step the pair overlaps, the first step included (after the enter);
//     exit also comes when either collider is disabled or destroyed, at the next step (its
//     collider argument is nullptr once the other collider is destroyed).
//   onCollisionEnter: per pair of solid colliders whose contact begins: they touch (have contact
//     points) after at least 1 s without any. Shorter gaps are the same contact: a body pressing on
//     another loses its points for single steps, and a bus pushing a wall rocks off it and back.
// Triggers do not detect other triggers nor static ground meshes; static triggers detect moving
// bodies only.
//
// Shape fields (size, center, radius, isTrigger, mesh data) are read when the collider is enabled;
// call refresh() after changing them at run time. Rigid body fields may be written at any time.
// Moving a transform teleports its body at the next step. A static collider that game code moves
// follows at the next step when a moving body is near it (their bounds overlap), otherwise within
// 16 steps, 0.32 s (checking thousands of static boxes every step would cost as much as the step);
// raycast and checkBox see every move at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace platform {

class Rigidbody;
class Collider;
class PhysicsWorld;

namespace physics_detail {
struct BodyRec;
struct ColliderRec;
struct Access;  ///< the backend's door to the records below
}  // namespace physics_detail

// ---------------------------------------------------------------------------------------------
// Value types

/// A world-aligned box.
struct Bounds {
    Vec3 center;   ///< m, world
    Vec3 extents;  ///< m, half the size on each axis (never negative)

    Bounds() = default;
    Bounds(Vec3 c, Vec3 e) : center(c), extents(e) {}
    static Bounds fromMinMax(Vec3 min, Vec3 max);

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.f; }
    /// The point of the box (surface or inside) nearest to `p`; `p` itself when inside.
    Vec3 closestPoint(Vec3 p) const;
    bool contains(Vec3 p) const;
    bool intersects(const Bounds& other) const;
    float sqrDistance(Vec3 p) const;
    /// Grows to include `p` / `other`.
    void encapsulate(Vec3 p);
    void encapsulate(const Bounds& other);
};

struct ContactPoint {
    Vec3 point;              ///< m, world, on the other collider's surface
    Vec3 normal;             ///< unit, pointing from the other collider towards this one
    float separation = 0.f;  ///< m, negative while penetrating
};

/// A contact that began, as seen from one side. Pointers are valid only during the hook call.
struct Collision {
    Collider* collider = nullptr;       ///< the other collider
    Rigidbody* rigidbody = nullptr;     ///< the other collider's rigid body; nullptr when static
    GameObject* gameObject = nullptr;   ///< the other collider's object
    Collider* thisCollider = nullptr;   ///< the collider of the receiving side
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;              ///< m/s, this side's velocity minus the other's, before the step
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< nullptr for a static collider
    Vec3 point;                      ///< m, world
    Vec3 normal;                     ///< unit, world
    float distance = 0.f;            ///< m from the ray origin
};

/// What a query looks at (bit set).
namespace QueryMask {
constexpr unsigned Ground = 1u;           ///< static triangle meshes (roads)
constexpr unsigned StaticObstacles = 2u;  ///< other static solid colliders (buildings, kerbs, cones)
constexpr unsigned Bodies = 4u;           ///< solid colliders of rigid bodies
constexpr unsigned Triggers = 8u | 16u;   ///< trigger volumes, static or moving
constexpr unsigned Solid = Ground | StaticObstacles | Bodies;
}  // namespace QueryMask

// ---------------------------------------------------------------------------------------------
// Wheels (the vehicle kit's rig on a rigid body)

/// One wheel of a raycast vehicle, in the body object's local frame (X right, Y up, Z forward).
struct WheelSetup {
    Vec3 position;                      ///< m, suspension top (hard point), local to the body's object
    float radius = 0.5f;                ///< m
    float suspensionRestLength = 0.35f; ///< m, hard point to wheel centre at zero load
    float suspensionStiffness = 20.f;   ///< 1/s², spring force per metre of compression per kg of body
    float dampingCompression = 2.3f;    ///< 1/s, damper force per m/s per kg while compressing
    float dampingRelaxation = 2.3f;     ///< 1/s, damper force per m/s per kg while extending
    float maxSuspensionTravel = 0.3f;   ///< m
    float friction = 1.0f;              ///< tyre grip: largest friction force over the wheel load
    float rollInfluence = 0.2f;         ///< 0..1, how much side forces roll the body (0: none)
    bool front = false;                 ///< a front (usually steered) wheel
};

struct WheelState {
    bool grounded = false;
    Vec3 contactPoint;        ///< m, world; meaningful when grounded
    float suspensionLength = 0.f;  ///< m
    float suspensionForce = 0.f;   ///< N
    float steering = 0.f;     ///< degrees, positive turns right
    float rotation = 0.f;     ///< degrees of spin, accumulated
    float skid = 1.f;         ///< 1: full grip, towards 0: sliding
    Vec3 position;            ///< m, world, wheel centre
    Quat rotationWorld;       ///< the wheel's world rotation (spin and steering included)
};

/// The live wheel rig of a body, valid within the current call (the body may be rebuilt later).
class WheelVehicle {
public:
    virtual ~WheelVehicle() = default;
    virtual int wheelCount() const = 0;
    /// Driving force at the tyre, N (negative drives backwards). Replaces braking on that wheel.
    virtual void setEngineForce(int wheel, float newtons) = 0;
    /// Largest braking force at the tyre, N; 0 lets the wheel roll freely.
    virtual void setBrakeForce(int wheel, float newtons) = 0;
    virtual void setSteering(int wheel, float degrees) = 0;
    virtual WheelState wheel(int index) const = 0;
    /// m/s along the body's forward axis (negative when reversing).
    virtual float forwardSpeed() const = 0;
};

// ---------------------------------------------------------------------------------------------
// Components

/// A simulated body. Colliders on its object and below it (down to the next rigid body) form its
/// shape. While enabled, the physics step writes its pose into the object's transform.
class Rigidbody : public Component {
public:
    float mass = 1.f;                 ///< kg
    float drag = 0.f;                 ///< 1/s, linear damping
    float angularDrag = 0.05f;        ///< 1/s, angular damping
    bool useGravity = true;           ///< gravity switch
    bool isKinematic = false;         ///< moved by its transform only, pushes dynamic bodies
    bool freezePositionX = false;     ///< no motion along world X (rotation stays free)
    bool freezePositionY = false;     ///< no motion along world Y
    bool freezePositionZ = false;     ///< no motion along world Z
    Vec3 centerOfMass;                ///< m, local to the object

    ~Rigidbody() override;

    /// m/s, world. Writable from fixedUpdate, trigger hooks and anywhere else; frozen axes stay 0.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    /// Degrees per second about world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 degPerSecond);
    /// Adds a force (N) at the centre of mass for the next step.
    void addForce(Vec3 newtons);
    /// Changes the velocity at once by impulse / mass (N·s).
    void addImpulse(Vec3 newtonSeconds);
    /// The body is at rest and no longer simulated until something touches or moves it.
    bool isSleeping() const;
    void wakeUp();

    /// Sets up a raycast wheel rig on this body (the vehicle kit does this); empty removes it.
    void setWheels(std::vector<WheelSetup> wheels);
    const std::vector<WheelSetup>& wheels() const { return wheels_; }
    /// The live rig, nullptr when there are no wheels or the body is not in a world.
    WheelVehicle* wheelVehicle();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(Reflect<Rigidbody>& r);

private:
    friend struct physics_detail::Access;
    Vec3 pendingVelocity_;         ///< kept until the body exists
    Vec3 pendingAngularVelocity_;  ///< degrees/s
    std::vector<WheelSetup> wheels_;
    physics_detail::BodyRec* rec_ = nullptr;
};

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

/// A shape on an object. With a rigid body on the object or an ancestor it moves with that body;
/// otherwise it is static.
class Collider : public Component {
public:
    bool isTrigger = false;  ///< a volume that reports enter/stay/exit instead of colliding
    Vec3 center;             ///< m, offset of the shape in the object's local frame

    ~Collider() override;

    virtual ColliderShape shape() const = 0;
    /// The world-aligned box around the shape at its current transform (exact for boxes, spheres
    /// and capsules; for meshes, the box around the transformed local bounds).
    Bounds bounds() const;
    /// The nearest enabled rigid body on this object or above it; nullptr when static.
    Rigidbody* attachedRigidbody() const;
    /// Re-reads the shape fields after a change at run time.
    void refresh();
    /// A trigger that also hears other triggers: their enter, stay and exit reach this collider's
    /// components (and only the sides that hear triggers). Off by default, so a trigger volume
    /// costs nothing against the other volumes around it.
    void setHearsTriggers(bool on);
    bool hearsTriggers() const { return hearsTriggers_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(Reflect<Collider>& r);

protected:
    /// The box around the shape in the object's local frame (unscaled).
    virtual Bounds localBounds() const = 0;
    /// The shape fields may have changed (enable, refresh): drop anything cached from them.
    virtual void shapeChanged() {}

private:
    friend struct physics_detail::Access;
    physics_detail::ColliderRec* rec_ = nullptr;
    bool hearsTriggers_ = false;
};

class BoxCollider : public Collider {
public:
    Vec3 size = Vec3::one();  ///< m, full edge lengths in the object's local frame

    ColliderShape shape() const override { return ColliderShape::Box; }
    static void reflect(Reflect<BoxCollider>& r);

protected:
    Bounds localBounds() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  ///< m

    ColliderShape shape() const override { return ColliderShape::Sphere; }
    static void reflect(Reflect<SphereCollider>& r);

protected:
    Bounds localBounds() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  ///< m
    float height = 2.f;   ///< m, end to end, caps included
    int direction = 1;    ///< local axis of the capsule: 0 = X, 1 = Y, 2 = Z

    ColliderShape shape() const override { return ColliderShape::Capsule; }
    static void reflect(Reflect<CapsuleCollider>& r);

protected:
    Bounds localBounds() const override;
};

/// A static triangle mesh (roads, ground). Either explicit vertices and triangles, or a strip
/// generated along a centre line. Never a trigger, never part of a rigid body.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;  ///< m, local
    std::vector<int> triangles;  ///< three vertex indices per triangle
    std::vector<Vec3> strip;     ///< m, local centre-line points of a generated road strip
    float stripWidth = 8.f;      ///< m, full width of the generated strip

    ColliderShape shape() const override { return ColliderShape::Mesh; }
    static void reflect(Reflect<MeshCollider>& r);

    /// The triangles actually used: the explicit lists, or the generated strip. Empty (with a
    /// logged error) when the data is malformed.
    bool meshData(std::vector<Vec3>& outVertices, std::vector<int>& outTriangles) const;

protected:
    Bounds localBounds() const override;
    void shapeChanged() override { localBoundsValid_ = false; }

private:
    mutable Bounds localBoundsCache_;
    mutable bool localBoundsValid_ = false;
};

/// Vertices and triangles of a flat strip of `width` along the centre line `points`
/// (two vertices per point, two triangles per piece, faces up). Fewer than two points: empty.
void makeStrip(const std::vector<Vec3>& points, float width, std::vector<Vec3>& vertices, std::vector<int>& triangles);

// ---------------------------------------------------------------------------------------------
// The world

class PhysicsWorld : public EngineService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world (created on first use).
    static PhysicsWorld& get();
    /// The current engine's world if it exists.
    static PhysicsWorld* find();

    Vec3 gravity() const;
    void setGravity(Vec3 g);

    /// Steps the simulation by `dt` (the engine passes 0.02 s) and dispatches the step's events.
    void fixedStep(Engine& engine, float dt) override;
    long stepCount() const;

    /// Nearest hit along the ray within `maxDistance`; `ignore`'s colliders are skipped.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 unsigned mask = QueryMask::Solid, const Rigidbody* ignore = nullptr);
    /// Whether an oriented box (half extents, world centre and rotation) overlaps any collider of
    /// `mask`; `ignore`'s colliders are skipped.
    bool checkBox(Vec3 center, Vec3 halfExtents, Quat rotation, unsigned mask = QueryMask::Solid,
                  const Rigidbody* ignore = nullptr);

    /// Brings pending additions and transform changes into the world now (queries do this too).
    void syncTransforms();

    /// A hash of every body's pose and velocities, for determinism checks.
    uint64_t stateHash() const;

    /// Counts for tests and diagnostics.
    size_t bodyCount() const;
    size_t colliderCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

/// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider.
void registerPhysicsTypes();

}  // namespace platform
