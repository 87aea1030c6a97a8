#pragma once
// The vehicle kit: the controller that drives a bus on raycast wheels, the chase camera, and the
// autopilot that drives like a player.
//
// A bus prefab: a root object with a VehicleController (it adds the Rigidbody and the wheel rig),
// the body's colliders under a direct child named "Colliders" (a box of `size` is made there when
// the prefab has none), and any other parts (sensor triggers, meshes) below. The object's origin
// is on the ground under the middle of the body; +Z is the front.
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "platform/physics.h"
#include "platform/vehicle/gearbox.h"
#include "platform/vehicle/pilot.h"

namespace platform {

class VehicleController;

/// Told of every collision the bus body enters, before the kit handles it (the mission's life
/// counter implements it). Found on the controller's object.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void collide() = 0;
};

/// Something that drives in the player's place (the autopilot); found on the controller's object.
class VehicleDriver {
public:
    virtual ~VehicleDriver() = default;
    /// Whether it drives now (otherwise the player's input does).
    virtual bool isDriving() const = 0;
    /// The pedals and steering for the coming physics step.
    virtual VehicleControls drive(VehicleController& vehicle) = 0;
};

/// One wheel of a bus, in the bus object's local frame.
struct VehicleWheel {
    Vec3 position;              ///< m, top of the suspension (the wheel centre at full extension is restLength lower)
    float radius = 0.5f;        ///< m
    bool steer = false;         ///< turned by the steering
    bool drive = false;         ///< driven by the engine
    bool handbrake = false;     ///< held by the handbrake
    Handle<GameObject> visual;  ///< optional mesh object placed and turned like the wheel each frame

    static void reflect(Reflect<VehicleWheel>& r);
};

class VehicleController : public Component {
public:
    // ---- per-bus parameters ----
    float mass = 12000.f;                       ///< kg
    Vec3 size{2.55f, 3.1f, 12.f};               ///< m, width, height, length of the body
    Vec3 centerOfMass{0.f, 1.1f, 0.f};          ///< m, local
    float groundClearance = 0.4f;               ///< m under the body (the made-up "Colliders" box)
    std::vector<VehicleWheel> wheels = defaultWheels();
    float suspensionRestLength = 0.35f;         ///< m
    float suspensionStiffness = 20.f;           ///< 1/s², per kg of bus
    float suspensionDamping = 2.3f;             ///< 1/s, per kg of bus
    float tyreGrip = 1.0f;                      ///< friction over load
    float rollInfluence = 0.2f;                 ///< 0..1
    float engineForce = 16000.f;                ///< N at the tyres, full throttle, from standstill
    float reverseForce = 9000.f;                ///< N at the tyres in reverse
    float topSpeed = 22.f;                      ///< m/s (about 80 km/h)
    float reverseTopSpeed = 5.f;                ///< m/s
    float brakeForce = 72000.f;                 ///< N at the tyres, full brake (about 0.6 g for 12 t)
    float handbrakeForce = 40000.f;             ///< N at the handbrake wheels
    float rollingResistance = 1400.f;           ///< N while coasting
    float airDrag = 3.5f;                       ///< N per (m/s)²
    float steeringAngle = 35.f;                 ///< degrees at the wheels, full lock, at a standstill
    float highSpeedSteeringAngle = 10.f;        ///< degrees at full lock at top speed
    float steeringSpeed = 60.f;                 ///< degrees per second the wheels turn
    int gears = 4;                              ///< forward gears
    float shiftTime = 0.35f;                    ///< s without drive while a gear changes
    GearboxMode gearbox = GearboxMode::Automatic;  ///< the mission switches it to SemiAutomatic
    bool inputControl = true;                   ///< off: the player's input (and the autopilot) no longer drive
    bool runEngineAtAwake = true;               ///< the engine runs from the start

    static std::vector<VehicleWheel> defaultWheels();

    // ---- operations ----
    void setGearbox(GearboxMode mode);
    void setSemiAutomatic() { setGearbox(GearboxMode::SemiAutomatic); }
    void setInputControl(bool on);
    void StartEngine();
    void StopEngine();
    void ShiftUp();
    void ShiftDown();
    /// Applies changed parameters (mass, size, wheels, suspension) to the body and its wheels.
    void rebuild();

    // ---- state ----
    bool engineRunning() const { return engineRunning_; }
    int gear() const { return gearbox_.gear(); }
    /// +1 forwards, -1 reverse, 0 neutral.
    int direction() const { return gearbox_.direction(); }
    /// m/s along the bus's forward axis (negative backwards).
    float forwardSpeed() const;
    Rigidbody* body() const { return body_.get(); }
    /// The direct child "Colliders" holding the body's colliders.
    GameObject* colliders() const;
    /// The controls applied in the last physics step (after the source and the switches).
    const VehicleControls& appliedControls() const { return applied_; }
    /// Degrees the steered wheels stand at now.
    float steeringNow() const { return steer_; }
    /// m between the front (steered) and rear axles, and from the rear axle to the origin.
    float wheelbase() const;
    float rearAxleOffset() const;
    /// Collisions the bus body entered so far, and the last one's speed (m/s).
    int collisionCount() const { return collisions_; }
    float lastImpactSpeed() const { return lastImpact_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;

    static void reflect(Reflect<VehicleController>& r);

private:
    VehicleControls readControls();
    void applyToWheels(const VehicleControls& c, float dt);
    void hold();

    Handle<Rigidbody> body_;
    Gearbox gearbox_;
    bool engineRunning_ = false;
    bool built_ = false;
    float steer_ = 0;  ///< degrees
    VehicleControls applied_;
    int collisions_ = 0;
    float lastImpact_ = 0;
    long reportedStep_ = -1;
    std::vector<const Collider*> reportedThisStep_;
};

/// A chase camera: behind the target vehicle and above it, following its heading, smoothed.
class VehicleCamera : public Component {
public:
    Handle<VehicleController> target;  ///< the vehicle followed
    float distance = 15.f;             ///< m behind
    float height = 5.5f;               ///< m above the vehicle's origin
    float lookHeight = 1.8f;           ///< m above the origin that the camera looks at
    float followSpeed = 4.f;           ///< 1/s, how fast the position catches up
    float turnSpeed = 2.5f;            ///< 1/s, how fast the camera swings round behind

    void setTarget(VehicleController* vehicle);
    /// Jumps to the place behind the target at once (after a teleport).
    void snap();

    void lateUpdate() override;
    static void reflect(Reflect<VehicleCamera>& r);

private:
    bool placed_ = false;
    float yaw_ = 0;  ///< rad
    Vec3 position_;
};

/// Drives the vehicle on its object to a target pose through the controller's inputs only, like a
/// player: plans a path (a straight final along the target heading; backing up first or the whole
/// way when that is shorter or the only free way), follows it, stops centred and lined up, and
/// tries again from where it stands when it is blocked or outside the tolerances. Switches the
/// gearbox to SemiAutomatic while driving.
class Autopilot : public Component, public VehicleDriver {
public:
    float cruiseSpeed = 8.f;         ///< m/s on straights
    float turnSpeed = 3.5f;          ///< m/s on arcs
    float reverseSpeed = 2.f;        ///< m/s backwards
    float radiusMargin = 1.3f;       ///< planned turning radius over the tightest the bus can do
    float approachLength = 0.f;      ///< m of straight final; 0: the bus's length
    float clearance = 0.4f;          ///< m kept from obstacles when planning (0.1 m where nothing else is free)
    int maxAttempts = 4;             ///< plans before reporting Stuck
    bool followRoads = true;         ///< without a route given, follow a road strip that leads to the target

    /// Drive to `position` facing `headingDeg` (or the opposite way too when `eitherDirection`),
    /// within the tolerances. `route`: points to pass on the way (a road's centre line from here
    /// to there), for roads that bend between buildings.
    void setTarget(Vec3 position, float headingDeg, bool eitherDirection, float positionTolerance, float angleToleranceDeg,
                   const std::vector<Vec3>& route = {});
    void clearTarget();
    AutopilotStatus status() const { return pilot_.status(); }
    const autopilot::Pilot& pilot() const { return pilot_; }

    bool isDriving() const override { return isActiveAndOn() && pilot_.status() != AutopilotStatus::Idle; }
    VehicleControls drive(VehicleController& vehicle) override;

    static void reflect(Reflect<Autopilot>& r);

    /// The centre line of the road strip (a MeshCollider strip) that passes both points, from `from`
    /// towards `to`; empty when no single strip does.
    static std::vector<Vec3> roadBetween(Vec3 from, Vec3 to);

private:
    void configure(VehicleController& v);
    autopilot::Pilot pilot_;
    autopilot::Target target_;
};

/// Registers VehicleController, VehicleCamera and Autopilot.
void registerVehicleTypes();

}  // namespace platform
