#include "platform/vehicle/planner.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace platform::autopilot {

namespace {

float cost(const Path& p, const PlannerSettings& s) {
    float rev = p.reverseLength();
    return (p.length() - rev) + rev * s.reverseCost + p.cusps() * s.cuspCost;
}

/// The pose `distance` metres before `goal` along its heading.
Pose2 behind(Pose2 goal, float distance) {
    return {goal.x - std::sin(goal.yaw) * distance, goal.z - std::cos(goal.yaw) * distance, goal.yaw};
}

/// Forward Dubins paths from the end of `prefix` to a point `approach` m before `goal`, then straight in.
void forwardIn(std::vector<Path>& out, const Path& prefix, Pose2 goal, float approach, float radius) {
    Pose2 a = prefix.empty() ? prefix.start() : prefix.end();
    Pose2 entry = behind(goal, approach);
    for (Path& d : dubinsPaths(a, entry, radius)) {
        Path p = prefix;
        p.append(d);
        p.add({0, approach, 1, 0});
        out.push_back(std::move(p));
    }
}

/// Backward paths: driven in reverse, the mirror of forward paths with the headings turned round.
void backwardIn(std::vector<Path>& out, Pose2 start, Pose2 goal, float approach, float radius) {
    Pose2 s{start.x, start.z, start.yaw + kPi};
    Pose2 g{goal.x, goal.z, goal.yaw + kPi};
    Pose2 entry = behind(g, approach);
    for (const Path& d : dubinsPaths(s, entry, radius)) {
        Path p(start);
        for (const PathSegment& seg : d.segments()) p.add({-seg.turn, seg.length, -1, seg.radius});
        p.add({0, approach, -1, 0});
        out.push_back(std::move(p));
    }
}

}  // namespace

float freeLength(const Path& path, float from, float step, float margin, const BlockedFn& blocked) {
    float len = path.length();
    if (!blocked) return len;
    for (float s = from; s < len; s += step)
        if (blocked(path.poseAt(s), margin)) return std::max(0.f, s - step);
    return blocked(path.end(), margin) ? std::max(0.f, len - step) : len;
}

std::optional<Plan> planPath(Pose2 start, const std::vector<Pose2>& goals, const PlannerSettings& s, const BlockedFn& blocked,
                             const std::vector<Pose2>& route) {
    if (!(s.radius > 0) || goals.empty()) return std::nullopt;
    const float r = s.radius;

    // Ways to leave the start: straight on, or backing out first (straight, or turning either way).
    std::vector<Path> prefixes;
    prefixes.emplace_back(start);
    for (float back : {0.5f * r, r, 2 * r}) {
        Path p(start);
        p.add({0, back, -1, 0});
        prefixes.push_back(p);
    }
    for (int turn : {-1, 1})
        for (float angle : {kPi / 4, kPi / 2}) {
            Path p(start);
            p.add({turn, angle * r, -1, r});
            prefixes.push_back(p);
        }

    // The full straight final lines the vehicle up best; half of it is for tight spots.
    std::vector<Path> candidates;
    std::vector<float> extra;
    for (const Pose2& g : goals)
        for (float factor : s.radiusFactors)
            for (float approach : {s.approachLength, 0.5f * s.approachLength}) {
                float radius = r * factor;
                for (const Path& pre : prefixes) forwardIn(candidates, pre, g, approach, radius);
                backwardIn(candidates, start, g, approach, radius);
                extra.resize(candidates.size(), approach < s.approachLength ? s.approachLength : 0.f);
            }
    // Along the route: onto its first point, along it and on to the start of the final line and
    // the goal, every corner rounded.
    if (!route.empty()) {
        for (const Pose2& g : goals) {
            std::vector<Pose2> line = route;
            line.push_back(behind(g, s.approachLength));
            line.push_back(g);
            Path along = filletPath(line, r);
            for (const Path& onto : dubinsPaths(start, along.start(), r)) {
                Path p = onto;
                p.append(along);
                candidates.push_back(std::move(p));
                extra.push_back(0.f);
            }
        }
    }
    if (candidates.empty()) return std::nullopt;

    std::vector<std::pair<float, size_t>> order;
    for (size_t i = 0; i < candidates.size(); ++i) order.push_back({cost(candidates[i], s) + extra[i], i});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (float margin : {s.margin, s.tightMargin})
        for (const auto& [c, i] : order)
            if (!pathBlocked(candidates[i], s.freeStart, s.sampleStep, margin, blocked))
                return Plan{candidates[i], true, candidates[i].length()};
    // Nothing is free: the path with the least of it left beyond its first obstacle (the cheapest
    // of those), to drive as far as it is free and plan again from there.
    Plan best{candidates[order.front().second], false, 0.f};
    float bestLeft = 1e30f;
    for (const auto& [c, i] : order) {
        float free = freeLength(candidates[i], s.freeStart, s.sampleStep, s.tightMargin, blocked);
        float left = candidates[i].length() - free;
        if (left < bestLeft - 0.5f) {
            bestLeft = left;
            best = Plan{candidates[i], false, free};
        }
    }
    return best;
}

}  // namespace platform::autopilot
