// Collider shapes: their local and world bounds, and the Bullet shapes made from them.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/bullet/convert.h"
#include "platform/bullet/records.h"
#include "platform/log.h"

namespace platform {

using namespace physics_detail;

namespace {

// Turns collider fields and the object's transform into sizes Bullet can use. Scale and pose are
// kept apart: makeShape bakes the absolute scale into the shape, while colliderWorldPose gives
// only position and rotation, with the collider's centre in the position. Mesh data goes through
// meshData, which validates it for both the cached local bounds and the Bullet shape. A mesh shape
// points into arrays held by its ColliderRec, so the two must be kept together. In the other
// direction, colliderOf gets from a Bullet object back to its record.
Vec3 absScale(const Transform& t) {
    Vec3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

/// The world box around a local box (centre, half extents) carried by `t`.
Bounds transformBox(const Transform& t, const Bounds& local) {
    Vec3 s = absScale(t);
    Vec3 e = scale(local.extents, s);
    Quat q = t.rotation();
    Vec3 ax = q * Vec3::right(), ay = q * Vec3::up(), az = q * Vec3::forward();
    // Each world half extent sums what the three rotated local axes reach along that world axis.
    // Half extents (2, 1, 1) turned 90 degrees about up give (1, 1, 2).
    Vec3 ext{std::fabs(ax.x) * e.x + std::fabs(ay.x) * e.y + std::fabs(az.x) * e.z,
             std::fabs(ax.y) * e.x + std::fabs(ay.y) * e.y + std::fabs(az.y) * e.z,
             std::fabs(ax.z) * e.x + std::fabs(ay.z) * e.y + std::fabs(az.z) * e.z};
    return Bounds(t.transformPoint(local.center), ext);
}

// A direction other than 0 or 2 means Y, the same fallback that capsuleSize and makeShape use; the
// three must agree.
Vec3 axisVector(int direction) {
    return direction == 0 ? Vec3::right() : direction == 2 ? Vec3::forward() : Vec3::up();
}

/// Radius and half distance between the cap centres of a capsule at the object's scale.
void capsuleSize(const CapsuleCollider& c, Vec3 s, float& radius, float& halfSegment) {
    float axisScale = c.direction == 0 ? s.x : c.direction == 2 ? s.z : s.y;
    // The cross-section must stay round, so the larger of the two sideways scales is used.
    float sideScale = c.direction == 0 ? std::max(s.y, s.z) : c.direction == 2 ? std::max(s.x, s.y) : std::max(s.x, s.z);
    radius = std::max(0.f, c.radius) * sideScale;
    // The height includes both caps. Radius 0.5, height 2 and scale (1, 2, 1) along Y give radius
    // 0.5 and half segment 2 - 0.5 = 1.5; a capsule shorter than its caps becomes a sphere with
    // half segment 0.
    halfSegment = std::max(0.f, c.height * axisScale * 0.5f - radius);
}

std::string where(const Collider& c) { return std::string(c.typeName()) + " on \"" + c.gameObject().path() + "\""; }

}  // namespace

Bounds BoxCollider::localBounds() const {
    return Bounds(center, {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f});
}

Bounds SphereCollider::localBounds() const {
    float r = std::max(0.f, radius);
    return Bounds(center, {r, r, r});
}

Bounds CapsuleCollider::localBounds() const {
    float r = std::max(0.f, radius);
    Vec3 e{r, r, r};
    // The half length is at least the radius, so radius 1 with height 1 is bounded as a sphere.
    Vec3 a = axisVector(direction) * std::max(r, height * 0.5f);
    return Bounds(center, {std::max(e.x, a.x), std::max(e.y, a.y), std::max(e.z, a.z)});
}

Bounds MeshCollider::localBounds() const {
    if (!localBoundsValid_) {
        std::vector<Vec3> v;
        std::vector<int> t;
        // Set before the mesh is read, so that a mesh that fails or has no vertices caches a point
        // at the centre. The failure is cached too, and its error isn't logged again on each call.
        localBoundsCache_ = Bounds(center, {});
        if (meshData(v, t) && !v.empty()) {
            // Starts at a real vertex so that the origin isn't drawn in: x from 10 to 12 gives
            // centre 11 and extent 1.
            Bounds b(v.front(), {});
            for (Vec3 p : v) b.encapsulate(p);
            localBoundsCache_ = Bounds(b.center + center, b.extents);
        }
        localBoundsValid_ = true;
    }
    return localBoundsCache_;
}

bool MeshCollider::meshData(std::vector<Vec3>& outVertices, std::vector<int>& outTriangles) const {
    // A strip takes precedence: when it has points, the vertices and triangles fields are ignored.
    if (!strip.empty()) {
        // The negated comparison also rejects a NaN width.
        if (strip.size() < 2 || !(stripWidth > 0.f)) {
            logError("Physics", where(*this) + ": field \"strip\" needs at least two points and \"stripWidth\" above 0");
            outVertices.clear();
            outTriangles.clear();
            return false;
        }
        makeStrip(strip, stripWidth, outVertices, outTriangles);
        return true;
    }
    if (triangles.size() % 3 != 0) {
        logError("Physics", where(*this) + ": field \"triangles\" has " + std::to_string(triangles.size()) +
                                " indices, expected a multiple of 3");
        return false;
    }
    // These indices end up in Bullet's mesh arrays as they are, so each must be in range here:
    // with 4 vertices, 0 to 3.
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertices.size())) {
            logError("Physics", where(*this) + ": field \"triangles\" item " + std::to_string(i) + " is " +
                                    std::to_string(triangles[i]) + ", expected a vertex index below " +
                                    std::to_string(vertices.size()));
            return false;
        }
    }
    outVertices = vertices;
    outTriangles = triangles;
    return true;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    switch (shape()) {
    case ColliderShape::Sphere: {
        Vec3 s = absScale(t);
        // A sphere can't stretch unevenly, so the largest axis scale wins: radius 1 at scale (1,
        // 3, 2) has a world radius of 3. Rotation plays no part, whereas transformBox would widen
        // the box of a turned sphere.
        float r = std::max(0.f, static_cast<const SphereCollider*>(this)->radius) * std::max({s.x, s.y, s.z});
        return Bounds(t.transformPoint(center), {r, r, r});
    }
    case ColliderShape::Capsule: {
        const auto& cap = *static_cast<const CapsuleCollider*>(this);
        float r, half;
        capsuleSize(cap, absScale(t), r, half);
        Vec3 axis = t.rotation() * axisVector(cap.direction);
        Vec3 c = t.transformPoint(center);
        Bounds b = Bounds::fromMinMax(c - axis * half, c + axis * half);
        b.extents += Vec3{r, r, r};
        return b;
    }
    case ColliderShape::Box:
    case ColliderShape::Mesh: break;
    }
    return transformBox(t, localBounds());
}

namespace physics_detail {

btTransform colliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    return pose(t.transformPoint(c.center), t.rotation());
}

// Bullet places a body's origin at its centre of mass, hence the offset here; writeBack subtracts
// it again to find the object's position.
btTransform bodyWorldPose(const Rigidbody& rb) {
    const Transform& t = rb.transform();
    return pose(t.transformPoint(rb.centerOfMass), t.rotation());
}

// The caller owns the result. It is null for a mesh that fails validation or has no triangles;
// only the mesh case writes to `rec`.
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, ColliderRec& rec) {
    Vec3 s = absScale(c.transform());
    switch (c.shape()) {
    case ColliderShape::Box: {
        Vec3 size = static_cast<const BoxCollider&>(c).size;
        // The floor of 1e-3 gives a flat or zero-sized box some thickness on each axis.
        btVector3 half(std::max(1e-3f, std::fabs(size.x) * s.x * 0.5f), std::max(1e-3f, std::fabs(size.y) * s.y * 0.5f),
                       std::max(1e-3f, std::fabs(size.z) * s.z * 0.5f));
        auto box = std::make_unique<btBoxShape>(half);
        // The margin lies inside a box's faces; keep it small for thin boxes.
        box->setMargin(std::min(0.04f, 0.2f * half[half.minAxis()]));
        return box;
    }
    case ColliderShape::Sphere: {
        float r = std::max(1e-3f, static_cast<const SphereCollider&>(c).radius * std::max({s.x, s.y, s.z}));
        return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Capsule: {
        const auto& cap = static_cast<const CapsuleCollider&>(c);
        float r, half;
        capsuleSize(cap, s, r, half);
        // Applied after the half segment is worked out, so the floor thickens a degenerate capsule
        // without shortening it.
        r = std::max(r, 1e-3f);
        // Bullet's capsule height is the distance between the cap centres, without the caps, hence
        // twice the half segment.
        if (cap.direction == 0) return std::make_unique<btCapsuleShapeX>(r, 2 * half);
        if (cap.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, 2 * half);
        return std::make_unique<btCapsuleShape>(r, 2 * half);
    }
    case ColliderShape::Mesh: {
        std::vector<Vec3> v;
        std::vector<int> t;
        if (!static_cast<const MeshCollider&>(c).meshData(v, t)) return nullptr;
        // An empty triangle list passes meshData, because 0 is a multiple of 3 and there is no
        // index to check.
        if (t.empty()) {
            logWarning("Physics", where(c) + ": no triangles, the collider is ignored");
            return nullptr;
        }
        rec.meshVertices.clear();
        rec.meshVertices.reserve(v.size());
        for (Vec3 p : v) rec.meshVertices.push_back(bt(scale(p, s)));
        rec.meshIndices = std::move(t);
        // Bullet keeps these pointers and doesn't copy the data, so both vectors must be filled
        // first and not resized while the shape lives. The vertex stride is a whole btVector3,
        // which has a fourth, padding component.
        auto arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(rec.meshIndices.size() / 3), rec.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(rec.meshVertices.size()), &rec.meshVertices[0][0], static_cast<int>(sizeof(btVector3)));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(arrays.get(), true);
        // The shape holds a plain pointer to the arrays; moving the unique_ptr keeps their address
        // and hands ownership to the record.
        rec.mesh = std::move(arrays);
        return shape;
    }
    }
    return nullptr;
}

ColliderRec* colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    // The user index tells which record type the user pointer holds, so it must be tested before
    // the cast.
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderRec*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<BodyRec*>(o->getUserPointer());
        if (b->children.empty()) return nullptr;
        // An index outside the children, such as -1, falls back to the first child.
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
        return b->children.front();
    }
    return nullptr;
}

}  // namespace physics_detail
}  // namespace platform
