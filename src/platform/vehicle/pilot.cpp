#include "platform/vehicle/pilot.h"

#include <cmath>

namespace platform {

std::vector<std::string_view> enumNames(AutopilotStatus) { return {"Idle", "Driving", "Arrived", "Stuck"}; }

namespace autopilot {

namespace {
constexpr float kPi = 3.14159265358979f;
}

Pose2 Pilot::rearOf(Pose2 c) const {
    return {c.x - std::sin(c.yaw) * geometry_.rearAxleOffset, c.z - std::cos(c.yaw) * geometry_.rearAxleOffset, c.yaw};
}

Pose2 Pilot::centreOf(Pose2 r) const {
    return {r.x + std::sin(r.yaw) * geometry_.rearAxleOffset, r.z + std::cos(r.yaw) * geometry_.rearAxleOffset, r.yaw};
}

void Pilot::setTarget(const Target& t) {
    target_ = t;
    attempts_ = 0;
    partialPlans_ = 0;
    reason_.clear();
    escaping_ = false;
    phase_ = Phase::Plan;
}

void Pilot::clear() {
    phase_ = Phase::Idle;
    path_ = Path();
}

AutopilotStatus Pilot::status() const {
    switch (phase_) {
    case Phase::Idle: return AutopilotStatus::Idle;
    case Phase::Arrived: return AutopilotStatus::Arrived;
    case Phase::Stuck: return AutopilotStatus::Stuck;
    default: return AutopilotStatus::Driving;
    }
}

bool Pilot::withinTolerance(Pose2 c) const {
    float d = std::hypot(c.x - target_.pose.x, c.z - target_.pose.z);
    float a = std::fabs(angleDiff(c.yaw, target_.pose.yaw));
    if (target_.eitherDirection) a = std::min(a, std::fabs(angleDiff(c.yaw, target_.pose.yaw + kPi)));
    return d <= target_.positionTolerance && a <= target_.angleTolerance;
}

void Pilot::abandonPlan(const char* reason) {
    reason_ = reason;
    phase_ = attempts_ >= settings_.maxAttempts ? Phase::Stuck : Phase::Plan;
}

std::vector<Pose2> Pilot::routeAhead(Pose2 rear) const {
    // The route, as the line for the rear axle to follow: from the first point far enough ahead to
    // join it, with the points that only continue a straight line left out, and none so close to
    // the goal that the final approach would have no room.
    const auto& route = target_.route;
    std::vector<Pose2> out;
    if (route.size() < 2) return out;
    size_t first = route.size();
    for (size_t i = 0; i < route.size(); ++i) {
        const Pose2& r = route[i];
        float dx = r.x - rear.x, dz = r.z - rear.z;
        if (dx * std::sin(r.yaw) + dz * std::cos(r.yaw) > settings_.routeJoinRadii * settings_.planner.radius) {  // room to join
            first = i;
            break;
        }
    }
    Pose2 goal = rearOf(target_.pose);
    float keepOff = settings_.planner.approachLength + settings_.routeKeepOffRadii * settings_.planner.radius;
    for (size_t i = first; i < route.size(); ++i) {
        const Pose2& r = route[i];
        if (std::hypot(r.x - goal.x, r.z - goal.z) < keepOff) break;
        if (out.size() >= 2) {
            Pose2 a = out[out.size() - 2], b = out.back();
            float h1 = std::atan2(b.x - a.x, b.z - a.z), h2 = std::atan2(r.x - b.x, r.z - b.z);
            if (std::fabs(angleDiff(h1, h2)) < settings_.routeStraightAngle) out.back() = r;  // straight on: move the end
            else out.push_back(r);
        } else {
            out.push_back(r);
        }
    }
    return out;
}

void Pilot::backAway(Pose2 rear, int direction) {
    path_ = Path(rear);
    path_.add({0, settings_.escapeDistance, direction, 0});
    limit_ = path_.length();
    escaping_ = true;
    startLeg(0);
}

void Pilot::startLeg(float from) {
    legFrom_ = from;
    legTo_ = std::min(path_.legEnd(from), limit_);
    follower_.begin(path_, legFrom_, legTo_);
    stuckTime_ = 0;
    switchTime_ = 0;
    phase_ = Phase::Switch;
}

VehicleControls Pilot::pedals(int gear, int dir, float drive, float brake, float steer, float handbrake) const {
    // With the pedals choosing the direction, the pedal that drives backwards in reverse is the
    // brake pedal, and the throttle brakes.
    VehicleControls c;
    bool reverse = gear < 0 || (gear == 0 && dir < 0);
    c.throttle = reverse ? brake : drive;
    c.brake = reverse ? drive : brake;
    c.steer = steer;
    c.handbrake = handbrake;
    return c;
}

namespace {
/// Brakes and handbrake on, no steering: what the pilot holds between manoeuvres.
constexpr VehicleControls kHold{0, 0, 0, 1};
}  // namespace

VehicleControls Pilot::update(const PilotInput& in) {
    switch (phase_) {
    case Phase::Idle:
    case Phase::Arrived:
    case Phase::Stuck: return kHold;
    case Phase::Plan: return plan(in);
    case Phase::Switch: return changeDirection(in);
    case Phase::Follow: return follow(in);
    case Phase::Settle: return settle(in);
    }
    return kHold;
}

VehicleControls Pilot::plan(const PilotInput& in) {
    if (attempts_ >= settings_.maxAttempts) {
        phase_ = Phase::Stuck;
        return kHold;
    }
    ++attempts_;
    escaping_ = false;
    auto blockedRear = [this](const Pose2& r, float margin) { return blocked_ && blocked_(centreOf(r), margin); };
    std::vector<Pose2> goals{rearOf(target_.pose)};
    if (target_.eitherDirection) goals.push_back(rearOf({target_.pose.x, target_.pose.z, wrapAngle(target_.pose.yaw + kPi)}));
    Pose2 rear = rearOf(in.centre);
    auto found = planPath(rear, goals, settings_.planner, blockedRear, routeAhead(rear));
    if (!found) {
        reason_ = "no path";
        phase_ = Phase::Stuck;
        return kHold;
    }
    path_ = found->path;
    planTime_ = 0;
    planBudget_ = settings_.planSeconds + settings_.planSlack * path_.length() / std::max(1.f, settings_.follower.turnSpeed);
    limit_ = found->clear ? path_.length() : found->freeLength;
    if (limit_ < settings_.minFreeLength) {
        // No free way worth driving: back away and look again from there.
        reason_ = "no free way";
        backAway(rear, -path_.segments().front().direction);
        return kHold;
    }
    startLeg(0);
    return kHold;
}

VehicleControls Pilot::changeDirection(const PilotInput& in) {
    int dir = follower_.direction();
    if (std::fabs(in.speed) > settings_.standstillSpeed) return pedals(in.gear, in.gear >= 0 ? 1 : -1, 0, 1, 0, 1);  // stop first
    if (in.gear == dir) {
        phase_ = Phase::Follow;
        return kHold;
    }
    switchTime_ += in.dt;
    if (switchTime_ > settings_.switchSeconds) {  // a gearbox that does not take the direction from the pedals
        attempts_ = settings_.maxAttempts;
        abandonPlan("the gearbox does not change direction");
        return kHold;
    }
    // At a standstill, keep pressing the pedal of the new direction until the gearbox takes it.
    VehicleControls c = kHold;
    (dir > 0 ? c.throttle : c.brake) = 1;
    return c;
}

VehicleControls Pilot::follow(const PilotInput& in) {
    planTime_ += in.dt;
    Pose2 rear = rearOf(in.centre);
    LegCommand cmd = follower_.update(rear, in.speed, in.dt);
    if (cmd.crossTrack > settings_.offPathDistance) {
        abandonPlan("off the path");
        return kHold;
    }
    if (planTime_ > planBudget_) {
        abandonPlan("too slow");
        return kHold;
    }
    if (cmd.drive > settings_.pressingDrive && std::fabs(in.speed) < settings_.standstillSpeed) {
        stuckTime_ += in.dt;
        if (stuckTime_ > settings_.stuckSeconds) {
            if (escaping_ || attempts_ >= settings_.maxAttempts) {
                abandonPlan("blocked");
                return kHold;
            }
            // Back away from whatever holds us, then plan again from there.
            reason_ = "blocked";
            backAway(rear, -follower_.direction());
            return kHold;
        }
    } else {
        stuckTime_ = 0;
    }
    if (cmd.done) {
        if (legTo_ >= limit_ - 1e-3f && limit_ < path_.length() - 1e-3f) {
            // As far as the way was free: plan again from here. Progress is no failed attempt,
            // but the number of such plans is bounded too.
            if (legTo_ - legFrom_ >= settings_.progressLength &&
                ++partialPlans_ <= settings_.progressPlansPerAttempt * settings_.maxAttempts)
                --attempts_;
            abandonPlan("blocked ahead");
            return kHold;
        }
        if (legTo_ < path_.length() - 1e-3f) {
            startLeg(legTo_);
            return kHold;
        }
        if (escaping_) {
            phase_ = Phase::Plan;
            return kHold;
        }
        phase_ = Phase::Settle;
        settleTime_ = 0;
        return kHold;
    }
    return pedals(in.gear, follower_.direction(), cmd.drive, cmd.brake, cmd.steer, 0);
}

VehicleControls Pilot::settle(const PilotInput& in) {
    settleTime_ = std::fabs(in.speed) < settings_.settleSpeed ? settleTime_ + in.dt : 0.f;
    if (settleTime_ < settings_.settleSeconds) return kHold;
    if (withinTolerance(in.centre)) {
        phase_ = Phase::Arrived;
        return kHold;
    }
    abandonPlan("out of tolerance");
    return kHold;
}

}  // namespace autopilot
}  // namespace platform
