#pragma once
// Follows one leg of a path (a stretch driven in one direction): the rear axle steers by the
// path's curvature a little ahead (the wheels take time to turn) corrected by its offset and
// heading error from the path, and the speed follows a profile that slows for arcs and stops at
// the leg's end.
#include "platform/vehicle/path.h"

namespace platform::autopilot {

struct FollowerSettings {
    float wheelbase = 6.f;       ///< m
    float maxSteer = 0.6f;       ///< rad at the wheels, full lock
    float cruiseSpeed = 8.f;     ///< m/s on straights
    float turnSpeed = 3.5f;      ///< m/s on arcs
    float reverseSpeed = 2.f;    ///< m/s backwards
    float creepSpeed = 0.6f;     ///< m/s for the last metres
    float decel = 1.2f;          ///< m/s², planned slowing before arcs and the end
    float stopDecel = 3.f;       ///< m/s² assumed when braking to stop at the end
    float offsetGain = 0.09f;    ///< 1/m² of curvature per metre off the path
    float headingGain = 0.55f;   ///< 1/m of curvature per radian of heading error
    float previewTime = 0.35f;   ///< s ahead at which the path's curvature is taken
    float endTolerance = 0.25f;  ///< m short of the end that still counts as there
};

/// What to do this step, in terms of the leg's direction.
struct LegCommand {
    float drive = 0;       ///< 0..1, the pedal that moves the vehicle in the leg's direction
    float brake = 0;       ///< 0..1
    float steer = 0;       ///< -1..1, positive to the right
    bool done = false;     ///< stopped at the leg's end
    float remaining = 0;   ///< m to the end of the leg
    float crossTrack = 0;  ///< m between the rear axle and the path
};

class PathFollower {
public:
    explicit PathFollower(FollowerSettings s = {}) : s_(s) {}
    const FollowerSettings& settings() const { return s_; }
    void setSettings(const FollowerSettings& s) { s_ = s; }

    /// Follows `path` from metre `from` to `to`, which must not change direction in between.
    void begin(const Path& path, float from, float to);
    /// One control step; `speed` is signed along the vehicle's forward axis.
    LegCommand update(Pose2 rearAxle, float speed, float dt);
    int direction() const { return dir_; }
    float progress() const { return proj_; }

private:
    /// The path pose at `s`, continued straight beyond the end of the leg.
    Pose2 at(float s) const;
    float speedCap(float s) const;
    /// Curvature of the path (in the direction of travel) at `s`, 0 beyond the leg.
    float curvature(float s) const;

    FollowerSettings s_;
    Path path_;
    float from_ = 0, to_ = 0, proj_ = 0;
    int dir_ = 1;
    float integral_ = 0;
    bool stopping_ = false;
};

}  // namespace platform::autopilot
