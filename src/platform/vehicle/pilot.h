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
    int maxAttempts = 4;           ///< plans (first one included) before giving up
    float stuckSeconds = 2.f;      ///< pressing on without moving this long counts as blocked
    float escapeDistance = 4.f;    ///< m driven the other way when blocked
    float offPathDistance = 3.f;   ///< m off the path that makes it plan again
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
    enum class Phase { Idle, Plan, Switch, Follow, Settle, Arrived, Stuck };
    Pose2 rearOf(Pose2 centre) const;
    Pose2 centreOf(Pose2 rear) const;
    void startLeg(float from);
    /// A short straight path `direction`-wards, after which the pilot plans again.
    void backAway(Pose2 rear, int direction);
    std::vector<Pose2> routeAhead(Pose2 rear) const;
    void giveUp(const char* reason);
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
