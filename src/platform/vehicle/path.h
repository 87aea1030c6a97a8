#pragma once
// Planar paths for the autopilot: poses on the ground plane and paths made of straight pieces and
// circular arcs, driven forwards or backwards. Yaw is in radians, 0 facing +Z, growing towards +X
// (a right turn), as the engine's Euler yaw.
#include <vector>

namespace platform::autopilot {

struct Pose2 {
    float x = 0, z = 0;  ///< m
    float yaw = 0;       ///< rad
};

/// Heading difference b - a in (-pi, pi].
float angleDiff(float a, float b);
float wrapAngle(float a);  ///< into (-pi, pi]

struct PathSegment {
    int turn = 0;          ///< +1 turning right (yaw grows when driving forwards), -1 left, 0 straight
    float length = 0;      ///< m travelled, >= 0
    int direction = 1;     ///< +1 forwards, -1 backwards
    float radius = 0;      ///< m, of an arc
};

/// A path for a reference point: straight pieces and circular arcs.
class Path {
public:
    Path() = default;
    explicit Path(Pose2 start) : start_(start) {}

    void add(PathSegment s);
    void append(const Path& tail);  ///< tail must start where this path ends

    Pose2 start() const { return start_; }
    Pose2 end() const;
    float length() const;
    const std::vector<PathSegment>& segments() const { return segments_; }
    bool empty() const { return segments_.empty(); }

    /// The pose after travelling `s` metres along the path (clamped to its ends).
    Pose2 poseAt(float s) const;
    /// The segment at `s` (the last one at the end).
    const PathSegment& segmentAt(float s) const;
    /// Metres from `s` to the next change of driving direction or the end.
    float legEnd(float s) const;
    /// Metres travelled backwards / number of changes of direction.
    float reverseLength() const;
    int cusps() const;

private:
    Pose2 start_;
    std::vector<PathSegment> segments_;
};

/// The pose after `distance` metres of segment `s` from `p`.
Pose2 advance(Pose2 p, const PathSegment& s, float distance);

/// A forward path along the polyline `points` (x, z in each pose; yaw unused) that rounds each
/// corner on an arc of at least `radius` (more where the pieces are long enough), starting at the
/// first point facing the second. Fewer than two points: an empty path at the first point.
Path filletPath(const std::vector<Pose2>& points, float radius);

/// The shortest forward paths of the six Dubins words from `a` to `b` turning on `radius`,
/// each checked by driving it; fewer when some words have no solution.
std::vector<Path> dubinsPaths(Pose2 a, Pose2 b, float radius);

}  // namespace platform::autopilot
