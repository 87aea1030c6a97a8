#pragma once
// The autopilot's decisions, free of the engine: plan a path to the target, drive its legs with
// the pedals a player has (for a gearbox that selects the direction from the pedals at a
// standstill), check the final pose, and try again or give up. Deterministic: the same states in
// give the same controls out.
#include <functional>
#include <string>

#include "platform/input.h"
#include "platform/vehicle/follower.h"
#include "platform/vehicle/planner.h"

namespace platform {

enum class AutopilotStatus { Idle, Driving, Arrived, Stuck };
std::vector<std::string_view> enumNames(AutopilotStatus);

namespace autopilot {

struct VehicleGeometry {
    float wheelbase = 6.f;        ///< m between the axles
    float rearAxleOffset = 2.f;   ///< m from the rear axle forward to the vehicle's centre
    float maxSteer = 0.6f;        ///< rad, full lock at low speed
};

struct Target {
    Pose2 pose;                     ///< of the vehicle's centre
    bool eitherDirection = false;   ///< facing the other way is fine too
    float positionTolerance = 0.5f; ///< m
    float angleTolerance = 0.09f;   ///< rad
    std::vector<Pose2> route;       ///< poses of the centre to pass on the way (a road's course), in order
};

struct PilotSettings {
    FollowerSettings follower;
    PlannerSettings planner;
    int maxAttempts = 4;              ///< plans (first one included) before giving up
    float stuckSeconds = 2.f;         ///< s pressing on without moving that count as blocked
    float escapeDistance = 4.f;       ///< m driven the other way when blocked
    float offPathDistance = 3.f;      ///< m off the path that make it plan again
    float standstillSpeed = 0.1f;     ///< m/s below which the vehicle counts as standing (direction changes, blocking)
    float pressingDrive = 0.6f;       ///< drive pedal, 0..1, above which standing still counts towards being blocked
    float switchSeconds = 3.f;        ///< s pressing at a standstill for the gearbox to take the new direction
    float minFreeLength = 1.f;        ///< m of free way below which it backs away before planning again
    float planSeconds = 30.f;         ///< s any plan may take on top of its driving time
    float planSlack = 2.f;            ///< times a plan's length at `follower.turnSpeed` that it may take
    float progressLength = 5.f;       ///< m driven up to a blocked stretch that make the new plan no failed attempt
    int progressPlansPerAttempt = 4;  ///< such plans allowed per attempt of `maxAttempts`
    float settleSpeed = 0.02f;        ///< m/s below which the vehicle counts as at rest at the end
    float settleSeconds = 0.3f;       ///< s at rest before the final pose is checked
    float routeJoinRadii = 2.f;       ///< a route point is joined from this many `planner.radius` behind it
    float routeKeepOffRadii = 2.5f;   ///< route points closer to the goal than `planner.approachLength` + this many radii are left out
    float routeStraightAngle = 0.03f; ///< rad of heading change under which a route point only continues a straight line
};

/// What the pilot reads each physics step.
struct PilotInput {
    Pose2 centre;
    float speed = 0;      ///< m/s along the vehicle's forward axis
    int gear = 1;         ///< +1 driving forwards, -1 reverse, 0 neutral (the gearbox's direction)
    float dt = 0.02f;     ///< s
};

class Pilot {
public:
    Pilot() = default;
    Pilot(VehicleGeometry g, PilotSettings s) : geometry_(g), settings_(s) {}

    void setTarget(const Target& t);
    void clear();
    /// Whether the vehicle's centre at this pose, its outline grown by the margin, would overlap an
    /// obstacle.
    void setBlockedQuery(BlockedFn fn) { blocked_ = std::move(fn); }

    VehicleControls update(const PilotInput& in);

    AutopilotStatus status() const;
    const Path& path() const { return path_; }
    int attempts() const { return attempts_; }
    /// Why the last plan was dropped ("blocked", "off the path", "out of tolerance", ...).
    const std::string& lastReason() const { return reason_; }
    /// Whether the current pose meets the target's tolerances.
    bool withinTolerance(Pose2 centre) const;

private:
    /// Plan: find a path; Switch: stop and get the gearbox into the leg's direction; Follow: drive
    /// the leg; Settle: come to rest and check the final pose.
    enum class Phase { Idle, Plan, Switch, Follow, Settle, Arrived, Stuck };
    Pose2 rearOf(Pose2 centre) const;
    Pose2 centreOf(Pose2 rear) const;
    void startLeg(float from);
    /// A short straight path `direction`-wards, after which the pilot plans again.
    void backAway(Pose2 rear, int direction);
    std::vector<Pose2> routeAhead(Pose2 rear) const;
    /// Drops the current plan for `reason`: plans again, or stops as stuck once the attempts are
    /// used up.
    void abandonPlan(const char* reason);
    // One step of each phase; each returns the controls for this physics step.
    VehicleControls plan(const PilotInput& in);
    VehicleControls changeDirection(const PilotInput& in);
    VehicleControls follow(const PilotInput& in);
    VehicleControls settle(const PilotInput& in);
    VehicleControls pedals(int gear, int dir, float drive, float brake, float steer, float handbrake) const;

    VehicleGeometry geometry_;
    PilotSettings settings_;
    BlockedFn blocked_;
    Target target_;
    Phase phase_ = Phase::Idle;
    Path path_;
    bool escaping_ = false;  ///< the current path only backs away from an obstacle
    float legFrom_ = 0, legTo_ = 0;
    float limit_ = 0;  ///< m of the path that are known to be free
    PathFollower follower_;
    int attempts_ = 0;
    int partialPlans_ = 0;
    float stuckTime_ = 0, settleTime_ = 0, switchTime_ = 0, planTime_ = 0, planBudget_ = 0;
    std::string reason_;
};

}  // namespace autopilot
}  // namespace platform
