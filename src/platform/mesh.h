#pragma once
// Shapes as data: a MeshFilter names a primitive and its size in metres, so generated levels and
// bus templates describe what they look like in their JSON. A MeshRenderer (platform/render.h) on
// the same object says whether and in which colour it is drawn.
//
// Every primitive is centred on the object's origin plus `center`, spans `size` along the object's
// local axes (before the object's own scale) and has outward-facing normals:
// - Box: an axis-aligned box.
// - Cylinder: round in X/Z (diameters size.x and size.z), height size.y along Y.
// - Plane: a flat rectangle size.x by size.z facing +Y (size.y is ignored); roads and floors.
// - Sphere: an ellipsoid with diameters size.
// - Wedge: a ramp rising along +Z, from height 0 at the back (-Z) to size.y at the front (+Z);
//   windscreens, bonnets and kerb ramps.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace platform {

enum class MeshShape { Box, Cylinder, Plane, Sphere, Wedge };
std::vector<std::string_view> enumNames(MeshShape);

class MeshFilter : public Component {
public:
    MeshShape shape = MeshShape::Box;  ///< which primitive
    Vec3 size = Vec3::one();           ///< metres along local X, Y, Z (see the shapes above)
    Vec3 center = Vec3::zero();        ///< metres, local offset of the shape's centre from the origin

    /// A live filter is in the engine's LiveSet<MeshFilter>, which the renderer draws from.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(Reflect<MeshFilter>& r) {
        r.field("shape", &MeshFilter::shape).field("size", &MeshFilter::size).field("center", &MeshFilter::center);
    }
};

/// Axis-aligned bounds.
struct MeshBounds {
    Vec3 min;
    Vec3 max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

/// Absolute values per axis (spans of a face's edge).
inline Vec3 absolute(Vec3 v) { return {v.x < 0 ? -v.x : v.x, v.y < 0 ? -v.y : v.y, v.z < 0 ? -v.z : v.z}; }

/// Triangles of a primitive of unit size (it spans -0.5..0.5 on each axis it uses; the wedge's
/// slope runs from y = -0.5 at z = -0.5 to y = 0.5 at z = 0.5). Scaling by MeshFilter::size and
/// offsetting by MeshFilter::center gives the drawn shape.
struct MeshData {
    struct Vertex {
        Vec3 position;
        Vec3 normal;  ///< unit length, pointing out of the shape
        /// Texture coordinates, 0..1 over each face: u across it as seen from outside (left to
        /// right), v up it (for top and bottom faces along +Z and -Z).
        Vec2 uv;
        /// How far the face runs along u and v in metres for a shape of size s: dot(uSpan, s) and
        /// dot(vSpan, s). Textures that repeat every so many metres use them.
        Vec3 uSpan;
        Vec3 vSpan;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  ///< three per triangle (a, b, c) with cross(b - a, c - a) outward
};

/// The unit mesh of a shape. Round shapes use `segments` steps around (at least 3).
MeshData unitMesh(MeshShape shape, int segments = 24);

/// The filter's shape in its object's local space (size and centre applied, object scale not).
MeshBounds localBounds(const MeshFilter& filter);

/// Registers MeshFilter with the reflection registry.
void registerMeshTypes();

}  // namespace platform
