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
    /// A flat quad with one normal.
    void flatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) { quad({a, n}, {b, n}, {c, n}, {d, n}); }

private:
    MeshData& out_;
};

void box(Builder& b) {
    // Each face: its normal and two in-face axes.
    const Vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : axes) {
        Vec3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
        b.flatQuad(c - u - v, c + u - v, c + u + v, c - u + v, f[0]);
    }
}

void plane(Builder& b) {
    const Vec3 up = Vec3::up();
    b.flatQuad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, up);
}

Vec3 around(int i, int segments) {
    float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
    return {std::cos(a), 0, std::sin(a)};
}

void cylinder(Builder& b, int segments) {
    const Vec3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    for (int i = 0; i < segments; ++i) {
        Vec3 n0 = around(i, segments), n1 = around(i + 1, segments);
        Vec3 p0 = n0 * 0.5f, p1 = n1 * 0.5f;
        b.quad({p0 + bottom, n0}, {p1 + bottom, n1}, {p1 + top, n1}, {p0 + top, n0});
        b.triangle({top, Vec3::up()}, {p0 + top, Vec3::up()}, {p1 + top, Vec3::up()});
        b.triangle({bottom, -Vec3::up()}, {p1 + bottom, -Vec3::up()}, {p0 + bottom, -Vec3::up()});
    }
}

void sphere(Builder& b, int segments) {
    const int rings = std::max(2, segments / 2);
    auto at = [&](int ring, int slice) {
        float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        Vec3 r = around(slice, segments) * std::sin(polar);
        Vec3 n{r.x, std::cos(polar), r.z};
        return Vertex{n * 0.5f, n};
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
    // Bottom (y = -h), front (z = +h), slope from the back bottom edge to the front top edge, sides.
    b.flatQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, -Vec3::up());
    b.flatQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, Vec3::forward());
    const Vec3 slope = Vec3{0, 1, -1}.normalized();
    b.flatQuad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, slope);
    for (float x : {-h, h}) {
        Vec3 n{x > 0 ? 1.f : -1.f, 0, 0};
        b.triangle({{x, -h, -h}, n}, {{x, -h, h}, n}, {{x, h, h}, n});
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
