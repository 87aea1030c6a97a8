#include "platform/vehicle/follower.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace platform::autopilot {

void PathFollower::begin(const Path& path, float from, float to) {
    path_ = path;
    from_ = from;
    to_ = to;
    proj_ = from;
    dir_ = path.empty() ? 1 : path.segmentAt(std::min(from + 1e-3f, to)).direction;
    integral_ = 0;
    stopping_ = false;
}

Pose2 PathFollower::at(float s) const {
    if (s <= to_) return path_.poseAt(s);
    Pose2 p = path_.poseAt(to_);
    return advance(p, {0, s - to_, dir_, 0}, s - to_);
}

float PathFollower::speedCap(float s) const {
    float cap = dir_ > 0 ? s_.cruiseSpeed : s_.reverseSpeed;
    // Slow down ahead of arcs.
    float at = 0;
    for (const PathSegment& seg : path_.segments()) {
        float start = at, end = at + seg.length;
        at = end;
        if (end <= s || seg.turn == 0) continue;
        if (start > to_ || start - s > 40.f) break;
        float d = std::max(0.f, start - s);
        cap = std::min(cap, std::sqrt(s_.turnSpeed * s_.turnSpeed + 2 * s_.decel * d));
    }
    float rem = to_ - s;
    cap = std::min(cap, std::max(s_.creepSpeed, std::sqrt(2 * s_.decel * std::max(0.f, rem))));
    return cap;
}

float PathFollower::curvature(float s) const {
    if (s >= to_) return 0.f;
    const PathSegment& seg = path_.segmentAt(s);
    return seg.turn == 0 ? 0.f : static_cast<float>(seg.direction * seg.turn) / seg.radius;
}

LegCommand PathFollower::update(Pose2 rear, float speed, float dt) {
    LegCommand c;
    // Progress: the nearest path point a little behind or ahead of the last one.
    float best = proj_, bestD = 1e30f;
    for (float s = std::max(from_, proj_ - 0.5f); s <= proj_ + 3.f; s += 0.1f) {
        Pose2 p = at(s);
        float d = (p.x - rear.x) * (p.x - rear.x) + (p.z - rear.z) * (p.z - rear.z);
        if (d < bestD) {
            bestD = d;
            best = s;
        }
    }
    proj_ = best;
    c.crossTrack = std::sqrt(bestD);
    c.remaining = to_ - proj_;

    // Steering on the rear axle, in the frame of travel (backwards the heading is turned round):
    // the path's curvature a little ahead, less what brings the offset and heading error to 0.
    float travel = speed * static_cast<float>(dir_);
    Pose2 on = at(proj_);
    float turnRound = dir_ < 0 ? kPi : 0.f;
    float phiPath = on.yaw + turnRound, phi = rear.yaw + turnRound;
    float offset = (rear.x - on.x) * std::cos(phiPath) - (rear.z - on.z) * std::sin(phiPath);  // + right of the path
    float headingError = angleDiff(phiPath, phi);                                              // + turned right
    float kappa = curvature(proj_ + std::max(0.f, travel) * s_.previewTime) - s_.headingGain * headingError -
                  s_.offsetGain * offset;
    float delta = std::atan(static_cast<float>(dir_) * kappa * s_.wheelbase);
    c.steer = std::clamp(delta / s_.maxSteer, -1.f, 1.f);

    // Speed: stop at the end, otherwise track the profile.
    float stopDistance = travel > 0 ? travel * travel / (2 * s_.stopDecel) : 0.f;
    if (!stopping_ && c.remaining <= stopDistance + 0.03f) stopping_ = true;
    if (stopping_) {
        c.brake = 1;
        if (std::fabs(speed) < 0.05f) {
            if (c.remaining <= s_.endTolerance) {
                c.done = true;
            } else {
                stopping_ = false;  // stopped short: creep on
                integral_ = 0;
            }
        }
        return c;
    }
    float ref = speedCap(proj_);
    float err = ref - travel;
    if (err >= -0.3f) {
        integral_ = std::clamp(integral_ + 0.35f * err * dt, 0.f, 1.f);
        c.drive = std::clamp(0.45f * err + integral_, 0.f, 1.f);
    } else {
        integral_ *= 0.95f;
        c.brake = std::clamp(-0.35f * err, 0.f, 1.f);
    }
    return c;
}

}  // namespace platform::autopilot
