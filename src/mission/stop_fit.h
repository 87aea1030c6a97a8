#pragma once
// How the player's bus stands against a stop, measured by the same rule the stop's area detects
// with: the offsets from the area's centre on the world X and Z axes against the area's
// tolerances, the heading against the stop's direction (either way round), and the speed.
// The parking guide shows it; BusStopAreaScript decides with it.
#include "platform/math.h"

class BusStopAreaScript;

namespace mission {

/// Heading of the bus relative to the stop's direction (the area's yaw turned by 90 degrees),
/// in degrees from 0 up to 360.
float headingDifference(float busYawDeg, float areaYawDeg);
/// Within `toleranceDeg` of facing the stop's direction or the opposite one.
bool isAligned(float headingDifferenceDeg, float toleranceDeg);

struct StopFit {
    float along = 0;           ///< m, offset along the stop's direction (the world axis nearer to it), + ahead
    float across = 0;          ///< m, offset across it, + to the stop's right
    float alongTolerance = 0;  ///< m
    float acrossTolerance = 0; ///< m
    float angle = 0;           ///< degrees off the nearer allowed heading, 0..90
    float angleTolerance = 0;  ///< degrees
    float speed = 0;           ///< m/s
    float maxSpeed = 0;        ///< m/s below which the area brings a placed bus to rest
    float distance = 0;        ///< m from the area's centre, on the ground
    platform::Vec3 alongAxis;  ///< world direction in which `along` grows
    platform::Vec3 acrossAxis; ///< world direction in which `across` grows

    bool alongOk() const;
    bool acrossOk() const;
    bool angleOk() const;
    bool speedOk() const { return speed < maxSpeed; }
    /// Placed, lined up and slow: the area now brakes the bus to rest and the stop counts.
    bool counts() const { return alongOk() && acrossOk() && angleOk() && speedOk(); }
};

/// `areaPosition`, `areaYawDeg`: the area's world pose; the bus's position, yaw and velocity.
StopFit measureStop(const BusStopAreaScript& area, platform::Vec3 areaPosition, float areaYawDeg, platform::Vec3 busPosition,
                    float busYawDeg, platform::Vec3 busVelocity);

}  // namespace mission
