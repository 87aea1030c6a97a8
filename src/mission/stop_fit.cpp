/*
 * Measures a bus's pose and speed against a stop area. axesOf snaps the stop's direction to the
 * nearer world axis, and measureStop then expresses the offset along and across it, pairing each
 * with the tolerance of its world axis. The heading is not snapped; it is compared with the true
 * yaw.
 */
#include "mission/stop_fit.h"

#include <cmath>

#include "mission/BusStopAreaScript.h"

namespace mission {

// A bus at yaw 80 and an area at 0 give -10, wrapped to 350.
float headingDifference(float busYawDeg, float areaYawDeg) {
    float a = busYawDeg - areaYawDeg - 90.f;
    while (a < 0.f) a += 360.f;
    while (a >= 360.f) a -= 360.f;
    return a;
}

// The first two tests cover the wrap around 0, the last the opposite heading. All are strict, so a
// tolerance of 0 accepts nothing.
bool isAligned(float a, float t) { return a > 360.f - t || a < t || (a > 180.f - t && a < 180.f + t); }

namespace {

// Which world axis a row compares is fixed by the area's rule (x against tolarance.x, z against
// tolarance.y); the guide only names them by the stop's direction.
struct Axes {
    bool alongIsZ = true;
    float alongSign = 1, acrossSign = 1;
};

// The 90 degrees must match headingDifference. An area at yaw 0 faces +X, so a bus offset by x 2,
// z -1 is 2 ahead and 1 to the right.
Axes axesOf(float areaYawDeg) {
    const float dir = (areaYawDeg + 90.f) * 3.14159265f / 180.f;  // the stop's direction, 0 faces +Z
    const float fx = std::sin(dir), fz = std::cos(dir);
    Axes a;
    a.alongIsZ = std::fabs(fz) >= std::fabs(fx);
    if (a.alongIsZ) {
        a.alongSign = fz >= 0 ? 1.f : -1.f;
        a.acrossSign = a.alongSign;  // right of +Z is +X
    } else {
        a.alongSign = fx >= 0 ? 1.f : -1.f;
        a.acrossSign = -a.alongSign;  // right of +X is -Z
    }
    return a;
}

}  // namespace

bool StopFit::alongOk() const { return std::fabs(along) < alongTolerance; }
bool StopFit::acrossOk() const { return std::fabs(across) < acrossTolerance; }
bool StopFit::angleOk() const { return isAligned(angle, angleTolerance); }

StopFit measureStop(const BusStopAreaScript& area, platform::Vec3 areaPosition, float areaYawDeg, platform::Vec3 busPosition,
                    float busYawDeg, platform::Vec3 busVelocity) {
    const platform::Vec3 d = busPosition - areaPosition;
    const Axes ax = axesOf(areaYawDeg);
    StopFit f;
    f.alongAxis = ax.alongIsZ ? platform::Vec3{0, 0, ax.alongSign} : platform::Vec3{ax.alongSign, 0, 0};
    f.acrossAxis = ax.alongIsZ ? platform::Vec3{ax.acrossSign, 0, 0} : platform::Vec3{0, 0, ax.acrossSign};
    if (ax.alongIsZ) {
        f.along = d.z * ax.alongSign;
        f.across = d.x * ax.acrossSign;
        f.alongTolerance = area.tolarance.y;
        f.acrossTolerance = area.tolarance.x;
    } else {
        f.along = d.x * ax.alongSign;
        f.across = d.z * ax.acrossSign;
        f.alongTolerance = area.tolarance.x;
        f.acrossTolerance = area.tolarance.y;
    }
    const float a = headingDifference(busYawDeg, areaYawDeg);
    // Folds both allowed headings onto 0: 350 becomes 170, then 10 degrees off.
    const float m = std::fmod(a, 180.f);
    f.angle = std::min(m, 180.f - m);
    f.angleTolerance = area.angleDifferenceTolarance;
    f.speed = busVelocity.length();
    f.maxSpeed = area.maxSpeed;
    f.distance = std::hypot(d.x, d.z);
    return f;
}

}  // namespace mission
