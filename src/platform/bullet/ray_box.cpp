/*
 * Clips the segment against the box's three pairs of faces in the box's own frame; the latest
 * entry and earliest exit decide whether it hits and through which face. The outputs are written
 * only on a hit.
 */
#include "platform/bullet/ray_box.h"

#include <cmath>

namespace platform::physics_detail {

bool rayBox(const btCollisionObject& o, const btVector3& from, const btVector3& to, btScalar& fraction, btVector3& normal) {
    const auto* box = static_cast<const btBoxShape*>(o.getCollisionShape());
    btVector3 half = box->getHalfExtentsWithMargin();
    const btTransform& t = o.getWorldTransform();
    btVector3 a = t.invXform(from), b = t.invXform(to);
    btVector3 d = b - a;
    btScalar enter = 0, exit = 1;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these faces, so dividing by `d` is no use: the start must already lie
        // between them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        // With half 1 and x running from -3 to 1, t0 is 2/4 = 0.5 and t1 is 4/4 = 1.
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        btScalar s = -1;  // entering through the face on the negative side
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (axis < 0) return false;  // starts inside
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    fraction = enter;
    normal = t.getBasis() * local;
    return true;
}

}  // namespace platform::physics_detail
