#include "platform/vehicle/planner.h"

#include <algorithm>
#include <cmath>

namespace platform::autopilot {

namespace {

constexpr float kPi = 3.14159265358979f;

float cost(const Path& p, const PlannerSettings& s) {
    float rev = p.reverseLength();
    return (p.length() - rev) + rev * s.reverseCost + p.cusps() * s.cuspCost;
}

/// The pose `distance` metres before `goal` along its heading.
Pose2 behind(Pose2 goal, float distance) {
    return {goal.x - std::sin(goal.yaw) * distance, goal.z - std::cos(goal.yaw) * distance, goal.yaw};
}

/// Forward Dubins paths from `start` to a point `approach` m before `goal`, then straight in.
void forwardIn(std::vector<Path>& out, const Path& prefix, Pose2 goal, float approach, float radius) {
    Pose2 a = prefix.empty() ? prefix.start() : prefix.end();
    Pose2 entry = behind(goal, approach);
    for (Path& d : dubinsPaths(a, entry, radius)) {
        Path p = prefix;
        p.append(d);
        p.add({0, approach, 1});
        out.push_back(std::move(p));
    }
}

/// Backward paths: driven in reverse, the mirror of forward paths with the headings turned round.
void backwardIn(std::vector<Path>& out, Pose2 start, Pose2 goal, float approach, float radius) {
    Pose2 s{start.x, start.z, start.yaw + kPi};
    Pose2 g{goal.x, goal.z, goal.yaw + kPi};
    Pose2 entry = behind(g, approach);
    for (const Path& d : dubinsPaths(s, entry, radius)) {
        Path p(start, radius);
        for (const PathSegment& seg : d.segments()) p.add({-seg.turn, seg.length, -1});
        p.add({0, approach, -1});
        out.push_back(std::move(p));
    }
}

}  // namespace

bool pathBlocked(const Path& path, float from, float step, const BlockedFn& blocked) {
    if (!blocked) return false;
    float len = path.length();
    for (float s = from; s < len; s += step)
        if (blocked(path.poseAt(s))) return true;
    return blocked(path.end());
}

std::optional<Plan> planPath(Pose2 start, const std::vector<Pose2>& goals, const PlannerSettings& s, const BlockedFn& blocked) {
    if (!(s.radius > 0)) return std::nullopt;

    // Ways to leave the start: straight on, or backing out first (straight, or turning either way).
    std::vector<Path> prefixes;
    prefixes.emplace_back(start, s.radius);
    for (float back : {0.5f * s.radius, s.radius}) {
        Path p(start, s.radius);
        p.add({0, back, -1});
        prefixes.push_back(p);
    }
    for (int turn : {-1, 1})
        for (float angle : {kPi / 4, kPi / 2}) {
            Path p(start, s.radius);
            p.add({turn, angle * s.radius, -1});
            prefixes.push_back(p);
        }

    std::vector<Path> candidates;
    for (const Pose2& g : goals)
        for (float approach : {s.approachLength, 0.5f * s.approachLength}) {
            for (const Path& pre : prefixes) forwardIn(candidates, pre, g, approach, s.radius);
            backwardIn(candidates, start, g, approach, s.radius);
        }
    if (candidates.empty()) return std::nullopt;

    std::vector<std::pair<float, size_t>> order;
    for (size_t i = 0; i < candidates.size(); ++i) order.push_back({cost(candidates[i], s), i});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [c, i] : order)
        if (!pathBlocked(candidates[i], s.freeStart, s.sampleStep, blocked)) return Plan{candidates[i], true};
    return Plan{candidates[order.front().second], false};
}

}  // namespace platform::autopilot
