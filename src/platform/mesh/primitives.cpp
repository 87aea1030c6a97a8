// The unit meshes of the MeshFilter primitives, built on the CPU; the renderer uploads each once.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/mesh.h"

namespace platform {
namespace {

using Vertex = MeshData::Vertex;

class Builder {
public:
    explicit Builder(MeshData& out) : out_(out) {}

    /// A triangle wound so that its face points the way its vertex normals do.
    void triangle(Vertex a, Vertex b, Vertex c) {
        Vec3 face = cross(b.position - a.position, c.position - a.position);
        if (dot(face, a.normal + b.normal + c.normal) < 0) std::swap(b, c);
        auto base = static_cast<uint32_t>(out_.vertices.size());
        out_.vertices.insert(out_.vertices.end(), {a, b, c});
        out_.indices.insert(out_.indices.end(), {base, base + 1, base + 2});
    }
    /// A quad a-b-c-d around its edge.
    void quad(Vertex a, Vertex b, Vertex c, Vertex d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    /// A flat quad centred on `c` with half-edges `u` (left to right seen from outside) and `v` (up).
    void face(Vec3 c, Vec3 u, Vec3 v, Vec3 n) {
        const Vec3 us = absolute(u * 2.f), vs = absolute(v * 2.f);
        auto at = [&](float a, float b) { return Vertex{c + u * a + v * b, n, {(a + 1) / 2, (b + 1) / 2}, us, vs}; };
        quad(at(-1, -1), at(1, -1), at(1, 1), at(-1, 1));
    }

private:
    MeshData& out_;
};

void box(Builder& b) {
    const Vec3 up = Vec3::up();
    // Sides: u to the right as seen from outside, v up.
    for (Vec3 n : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) b.face(n * 0.5f, cross(n, up) * 0.5f, up * 0.5f, n);
    b.face(up * 0.5f, {0.5f, 0, 0}, {0, 0, 0.5f}, up);
    b.face(up * -0.5f, {0.5f, 0, 0}, {0, 0, -0.5f}, -up);
}

void plane(Builder& b) { b.face({0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, Vec3::up()); }

Vec3 around(int i, int segments) {
    float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return {std::cos(a), 0, std::sin(a)};
}

void cylinder(Builder& b, int segments) {
    const Vec3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    // Round the side once: its length is about pi times the mean diameter.
    const Vec3 roundSpan{kPi / 2, 0, kPi / 2}, heightSpan{0, 1, 0}, xSpan{1, 0, 0}, zSpan{0, 0, 1};
    for (int i = 0; i < segments; ++i) {
        Vec3 n0 = around(i, segments), n1 = around(i + 1, segments);
        Vec3 p0 = n0 * 0.5f, p1 = n1 * 0.5f;
        const float u0 = static_cast<float>(i) / static_cast<float>(segments), u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        b.quad({p0 + bottom, n0, {u0, 0}, roundSpan, heightSpan}, {p1 + bottom, n1, {u1, 0}, roundSpan, heightSpan},
               {p1 + top, n1, {u1, 1}, roundSpan, heightSpan}, {p0 + top, n0, {u0, 1}, roundSpan, heightSpan});
        auto cap = [&](Vec3 p, Vec3 n) { return Vertex{p, n, {p.x + 0.5f, p.z + 0.5f}, xSpan, zSpan}; };
        b.triangle(cap(top, Vec3::up()), cap(p0 + top, Vec3::up()), cap(p1 + top, Vec3::up()));
        b.triangle(cap(bottom, -Vec3::up()), cap(p1 + bottom, -Vec3::up()), cap(p0 + bottom, -Vec3::up()));
    }
}

void sphere(Builder& b, int segments) {
    const int rings = std::max(2, segments / 2);
    const Vec3 roundSpan{kPi / 2, 0, kPi / 2}, meridianSpan{0, kPi / 2, 0};
    auto at = [&](int ring, int slice) {
        float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        Vec3 r = around(slice, segments) * std::sin(polar);
        Vec3 n{r.x, std::cos(polar), r.z};
        return Vertex{n * 0.5f, n, {static_cast<float>(slice) / static_cast<float>(segments), 1.f - static_cast<float>(ring) / static_cast<float>(rings)},
                      roundSpan, meridianSpan};
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int slice = 0; slice < segments; ++slice) {
            Vertex a = at(ring, slice), bb = at(ring, slice + 1), c = at(ring + 1, slice + 1), d = at(ring + 1, slice);
            // The poles' quads collapse to one triangle.
            if (ring == 0) b.triangle(a, c, d);
            else if (ring == rings - 1) b.triangle(a, bb, c);
            else b.quad(a, bb, c, d);
        }
}

void wedge(Builder& b) {
    const float h = 0.5f;
    const Vec3 up = Vec3::up();
    // Bottom (y = -h), front (z = +h), slope from the back bottom edge to the front top edge, sides.
    b.face({0, -h, 0}, {h, 0, 0}, {0, 0, -h}, -up);
    b.face({0, 0, h}, cross(Vec3::forward(), up) * h, up * h, Vec3::forward());
    const Vec3 slope = Vec3{0, 1, -1}.normalized();
    b.face({0, 0, 0}, cross(slope, up).normalized() * h, {0, h, h}, slope);
    for (float x : {-h, h}) {
        Vec3 n{x > 0 ? 1.f : -1.f, 0, 0};
        const Vec3 zs{0, 0, 1}, ys{0, 1, 0};
        auto at = [&](float y, float z) { return Vertex{{x, y, z}, n, {x > 0 ? h - z : z + h, y + h}, zs, ys}; };
        b.triangle(at(-h, -h), at(-h, h), at(h, h));
    }
}

}  // namespace

MeshData unitMesh(MeshShape shape, int segments) {
    assert(segments >= 3 && "a round shape needs at least 3 segments");
    segments = std::max(segments, 3);
    MeshData out;
    Builder b(out);
    switch (shape) {
        case MeshShape::Box: box(b); break;
        case MeshShape::Plane: plane(b); break;
        case MeshShape::Cylinder: cylinder(b, segments); break;
        case MeshShape::Sphere: sphere(b, segments); break;
        case MeshShape::Wedge: wedge(b); break;
    }
    return out;
}

}  // namespace platform
