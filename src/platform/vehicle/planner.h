#pragma once
// Path planning for the autopilot: candidate paths from the bus to a target pose (a straight
// final approach along the target heading, reached by a Dubins path, maybe after backing out
// first, or the whole way backwards), cheapest first, each checked for obstacles along its length.
#include <functional>
#include <optional>

#include "platform/vehicle/path.h"

namespace platform::autopilot {

struct PlannerSettings {
    float radius = 12.f;          ///< m, turning radius the paths use (above the vehicle's tightest)
    float approachLength = 12.f;  ///< m of straight line before the target
    float sampleStep = 0.75f;     ///< m between obstacle checks along a path
    float reverseCost = 2.5f;     ///< a metre backwards costs this many forwards
    float cuspCost = 15.f;        ///< m added per change of direction
    float freeStart = 1.5f;       ///< m at the start left unchecked (the bus may already touch something)
};

/// Whether the vehicle's reference point at this pose would overlap an obstacle.
using BlockedFn = std::function<bool(const Pose2&)>;

struct Plan {
    Path path;
    bool clear = false;  ///< no obstacle found along it
};

/// A path from `start` to one of `goals` (the cheapest free one). Empty only when no candidate
/// exists at all (no goals, degenerate radius).
std::optional<Plan> planPath(Pose2 start, const std::vector<Pose2>& goals, const PlannerSettings& settings,
                             const BlockedFn& blocked);

/// Whether any pose along `path` from `from` metres on is blocked.
bool pathBlocked(const Path& path, float from, float step, const BlockedFn& blocked);

}  // namespace platform::autopilot
