#pragma once
// Path planning for the autopilot: candidate paths from the vehicle to a target pose (a straight
// final approach along the target heading, reached by Dubins paths of a few turning radii, maybe
// after backing out first, or driven the whole way backwards), cheapest first, each checked for
// obstacles along its length: first with a comfortable margin, then, if nothing is free, a thin one.
#include <functional>
#include <optional>
#include <vector>

#include "platform/vehicle/path.h"

namespace platform::autopilot {

struct PlannerSettings {
    float radius = 12.f;          ///< m, the tightest turning radius the paths use
    /// Larger radii tried as well (factors of `radius`): gentle curves swing the body out less.
    std::vector<float> radiusFactors{1.f, 1.8f, 3.5f};
    float approachLength = 12.f;  ///< m of straight line before the target
    float sampleStep = 0.75f;     ///< m between obstacle checks along a path
    float reverseCost = 2.5f;     ///< a metre backwards costs this many forwards
    float cuspCost = 15.f;        ///< m added per change of direction
    float margin = 0.4f;          ///< m kept from obstacles when that is possible
    float tightMargin = 0.1f;     ///< m kept when nothing is free with `margin`
    float freeStart = 1.5f;       ///< m at the start left unchecked (the bus may already touch something)
};

/// Whether the vehicle's reference point at this pose, with its outline grown by `margin` metres,
/// would overlap an obstacle.
using BlockedFn = std::function<bool(const Pose2&, float margin)>;

struct Plan {
    Path path;
    bool clear = false;     ///< no obstacle found along it
    float freeLength = 0;   ///< m from the start that are free (the whole length when clear)
};

/// A path from `start` to one of `goals`: the cheapest free one; when none is free, the one that
/// leaves the least of itself beyond its first obstacle. `route` is a polyline to follow on the way
/// (a road's centre line, x and z of each pose), tried besides the direct paths: joined from the
/// start, followed with rounded corners, left for the final approach. Empty only when no candidate exists at all (no goals,
/// degenerate radius).
std::optional<Plan> planPath(Pose2 start, const std::vector<Pose2>& goals, const PlannerSettings& settings,
                             const BlockedFn& blocked, const std::vector<Pose2>& route = {});

/// Metres along `path`, from `from` on, before the first pose blocked with `margin` (the whole
/// length when none is).
float freeLength(const Path& path, float from, float step, float margin, const BlockedFn& blocked);
inline bool pathBlocked(const Path& path, float from, float step, float margin, const BlockedFn& blocked) {
    return freeLength(path, from, step, margin, blocked) < path.length();
}

}  // namespace platform::autopilot
