// Collecting and culling the frame's shapes.
#include "platform/gl/draw_list.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform::gl {
namespace {

/// A scale that can be inverted (a flat plane has no height).
float invertible(float s) { return std::fabs(s) < 1e-6f ? (s < 0 ? -1e-6f : 1e-6f) : s; }

}  // namespace

Frustum Frustum::fromMatrix(const Mat4& vp) {
    // Rows of the matrix combined (Gribb and Hartmann): left, right, bottom, top, near, far.
    auto row = [&](int r) { return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    const std::array<float, 4>* rows[3] = {&r0, &r1, &r2};
    for (int i = 0; i < 3; ++i)
        for (int sign : {1, -1}) {
            const auto& r = *rows[i];
            Plane& p = f.planes[i * 2 + (sign > 0 ? 0 : 1)];
            Vec3 n{r3[0] + sign * r[0], r3[1] + sign * r[1], r3[2] + sign * r[2]};
            float d = r3[3] + sign * r[3];
            const float len = n.length();
            if (len > 0) n = n * (1 / len), d /= len;
            p = {n, d};
        }
    return f;
}

bool Frustum::intersects(const MeshBounds& b) const {
    for (const Plane& p : planes) {
        // The box corner farthest along the plane's normal.
        const Vec3 far{p.n.x >= 0 ? b.max.x : b.min.x, p.n.y >= 0 ? b.max.y : b.min.y, p.n.z >= 0 ? b.max.z : b.min.z};
        if (dot(p.n, far) + p.d < 0) return false;
    }
    return true;
}

MeshBounds transformBounds(const MeshBounds& local, const Mat4& m) {
    // Centre and half extents through the matrix (Arvo): exact for the box's corners.
    const Vec3 c = m.transformPoint(local.center());
    const Vec3 h = local.size() * 0.5f;
    Vec3 e;
    for (int row = 0; row < 3; ++row) {
        const float v = std::fabs(m.at(row, 0)) * h.x + std::fabs(m.at(row, 1)) * h.y + std::fabs(m.at(row, 2)) * h.z;
        (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
    }
    return {c - e, c + e};
}

std::vector<DrawItem> collectShapes(const Engine& engine) {
    std::vector<DrawItem> out;
    for (const MeshFilter* f : engine.findObjectsOfType<MeshFilter>()) {
        if (static_cast<int>(f->shape) < 0 || static_cast<int>(f->shape) > static_cast<int>(MeshShape::Wedge)) continue;
        const MeshRenderer* r = f->getComponent<MeshRenderer>();
        if (!r || !r->visible || !r->isActiveAndOn()) continue;
        DrawItem item;
        item.filter = f;
        item.material = r->materials.empty() ? nullptr : &r->materials.front();
        item.translucent = item.material && item.material->color.a < 1.f;
        const Transform& t = f->transform();
        const Vec3 scale = t.lossyScale();
        const bool flat = f->shape == MeshShape::Plane;
        const Vec3 unit = flat ? Vec3{f->size.x, 1, f->size.z} : f->size;
        const Quat rot = t.rotation();
        item.model = Mat4::trs(t.position(), rot, scale) * Mat4::translation(f->center) * Mat4::scaling(unit);
        Vec3 s = platform::scale(scale, unit);
        item.metres = absolute(platform::scale(scale, f->size));
        // Normals go through the inverse transpose of rotation * scale: rotation * scale^-1.
        const Mat4 nm = Mat4::rotation(rot) * Mat4::scaling({1 / invertible(s.x), 1 / invertible(s.y), 1 / invertible(s.z)});
        const float normal[9] = {nm.at(0, 0), nm.at(1, 0), nm.at(2, 0), nm.at(0, 1), nm.at(1, 1), nm.at(2, 1), nm.at(0, 2), nm.at(1, 2), nm.at(2, 2)};
        std::copy(std::begin(normal), std::end(normal), item.normal);
        item.world = transformBounds({{-0.5f, flat ? 0.f : -0.5f, -0.5f}, {0.5f, flat ? 0.f : 0.5f, 0.5f}}, item.model);
        out.push_back(item);
    }
    return out;
}

}  // namespace platform::gl
