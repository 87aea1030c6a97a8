#include <cmath>

#include "platform/physics.h"

namespace platform {

void makeStrip(const std::vector<Vec3>& points, float width, std::vector<Vec3>& vertices, std::vector<int>& triangles) {
    vertices.clear();
    triangles.clear();
    if (points.size() < 2) return;
    const float half = width * 0.5f;
    vertices.reserve(points.size() * 2);
    for (size_t i = 0; i < points.size(); ++i) {
        // Side direction from the averaged horizontal tangent, so joints neither gap nor overlap much.
        Vec3 prev = points[i > 0 ? i - 1 : i], next = points[i + 1 < points.size() ? i + 1 : i];
        Vec3 t = next - prev;
        t.y = 0;
        t = t.normalized();
        if (t.sqrLength() == 0.f) t = Vec3::forward();
        Vec3 side{t.z, 0.f, -t.x};  // right of the direction of travel (X right, Z forward)
        vertices.push_back(points[i] - side * half);
        vertices.push_back(points[i] + side * half);
    }
    triangles.reserve((points.size() - 1) * 6);
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
        int l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * i + 2, r1 = 2 * i + 3;
        // Collision ignores winding; it is kept the same for every piece for drawing.
        triangles.insert(triangles.end(), {l0, l1, r0, r0, l1, r1});
    }
}

}  // namespace platform
