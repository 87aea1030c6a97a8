/*
 * Box arithmetic on a centre and half sizes, where growing a box rebuilds it from its corners
 * through fromMinMax, and the containment and overlap tests compare centre distances with extents,
 * so touching faces count.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics.h"

namespace platform {

Bounds Bounds::fromMinMax(Vec3 lo, Vec3 hi) {
    // Sorting each axis lets the corners come in any order and keeps extents from going negative,
    // which the clamp in closestPoint needs: x of 5 and 1 gives centre 3, extent 2.
    Vec3 a{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::min(lo.z, hi.z)};
    Vec3 b{std::max(lo.x, hi.x), std::max(lo.y, hi.y), std::max(lo.z, hi.z)};
    return Bounds((a + b) * 0.5f, (b - a) * 0.5f);
}

Vec3 Bounds::closestPoint(Vec3 p) const {
    Vec3 lo = min(), hi = max();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

bool Bounds::contains(Vec3 p) const {
    Vec3 d = p - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
}

bool Bounds::intersects(const Bounds& o) const {
    Vec3 d = o.center - center;
    return std::fabs(d.x) <= extents.x + o.extents.x && std::fabs(d.y) <= extents.y + o.extents.y &&
           std::fabs(d.z) <= extents.z + o.extents.z;
}

float Bounds::sqrDistance(Vec3 p) const { return (closestPoint(p) - p).sqrLength(); }

void Bounds::encapsulate(Vec3 p) {
    Vec3 lo = min(), hi = max();
    *this = fromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                       {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
}

void Bounds::encapsulate(const Bounds& o) {
    // Two opposite corners are enough, since both boxes are aligned to the same axes.
    encapsulate(o.min());
    encapsulate(o.max());
}

}  // namespace platform
