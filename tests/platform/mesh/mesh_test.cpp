/*
 * Checks generated shapes by geometry instead of by stored vertex lists, then the component that
 * brings them into a scene. Each shape runs through one parameterised test that compares index
 * ranges, normals, winding and the enclosed volume with values worked out by hand. Separate tests
 * cover texture directions on the box and how the sphere improves with more segments. The last
 * test loads mesh components from scene JSON, which works only after their types are registered,
 * and compares their bounds and the error for a wrong shape name.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/mesh.h"

using namespace platform;

namespace {

/// Volume enclosed by a closed mesh (divergence theorem): only right when every face is there and
/// every triangle is wound outwards, so it checks both at once.
double enclosedVolume(const MeshData& m) {
    // Each triangle forms a tetrahedron with the origin, of signed volume a·(b×c)/6. In a unit
    // cube around the origin every face adds 1/6, so the sum is 1; with one face missing it is
    // 5/6, and with one turned inwards 4/6.
    double v = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        v += dot(a, cross(b, c)) / 6.0;
    }
    return v;
}

// The default tolerance only allows for float rounding; a shape whose reference volume is not
// exact brings its own.
struct ShapeCase {
    MeshShape shape;
    double volume;  ///< of the unit shape (24 segments), or the area for the plane
    double tolerance = 1e-5;
};

class UnitMesh : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(UnitMesh, IsClosedOutwardAndInsideTheUnitCube) {
    const ShapeCase& c = GetParam();
    MeshData m = unitMesh(c.shape, 24);
    // These three are ASSERTs because the loops below read indices in threes and use them on
    // vertices unchecked.
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const auto& v : m.vertices) {
        EXPECT_NEAR(v.normal.length(), 1.f, 1e-4f);
        for (float p : {v.position.x, v.position.y, v.position.z}) EXPECT_LE(std::fabs(p), 0.5f + 1e-5f);
    }
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &cc = m.vertices[m.indices[i + 2]];
        // The cross product gives the side the winding faces, and the sum of the vertex normals
        // gives the side that is lit. A positive dot product means the two agree, also on curved
        // shapes whose three normals differ.
        Vec3 face = cross(b.position - a.position, cc.position - a.position);
        EXPECT_GT(dot(face, a.normal + b.normal + cc.normal), 0.f) << "triangle " << i / 3 << " faces inwards";
    }
    // The plane is open and encloses no volume, so its area is measured instead.
    if (c.shape == MeshShape::Plane) {
        double area = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                 cc = m.vertices[m.indices[i + 2]].position;
            // Half the cross product's y is the triangle's area seen from above, so a triangle
            // facing down would be subtracted.
            area += cross(b - a, cc - a).y / 2;  // positive: facing up
        }
        EXPECT_NEAR(area, c.volume, c.tolerance);
    } else {
        EXPECT_NEAR(enclosedVolume(m), c.volume, c.tolerance);
    }
}

// A 24-gon of radius 0.5 has area 24/2 * 0.25 * sin(2pi/24).
const double kPolygon = 12 * 0.25 * std::sin(2 * 3.14159265358979 / 24);
// The sphere's rings make a polyhedron a little smaller than the ball of volume pi/6.
const double kBall = 3.14159265358979 / 6;
// Height 1 makes the cylinder's volume equal to its polygon's area, and the wedge is half the
// cube. The sphere is compared with the true ball, hence its wider tolerance. The test name is
// looked up by the enumerator's value, so the names must be in the enum's order, starting at 0.
INSTANTIATE_TEST_SUITE_P(Shapes, UnitMesh,
                         ::testing::Values(ShapeCase{MeshShape::Box, 1.0}, ShapeCase{MeshShape::Cylinder, kPolygon},
                                           ShapeCase{MeshShape::Plane, 1.0}, ShapeCase{MeshShape::Wedge, 0.5},
                                           ShapeCase{MeshShape::Sphere, kBall, 0.02}),
                         [](const auto& info) { return std::string(enumNames(info.param.shape)[static_cast<size_t>(info.param.shape)]); });

TEST(UnitMesh, TexturesRunLeftToRightAndUpEveryFaceSeenFromOutside) {
    for (MeshShape shape : {MeshShape::Box, MeshShape::Plane, MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Wedge}) {
        const MeshData m = unitMesh(shape, 12);
        for (const auto& v : m.vertices) {
            EXPECT_GE(v.uv.x, -1e-5f);
            EXPECT_LE(v.uv.x, 1 + 1e-5f);
            EXPECT_GE(v.uv.y, -1e-5f);
            EXPECT_LE(v.uv.y, 1 + 1e-5f);
            // Rejects a vertex with both spans zero, for which the texture would have no extent on
            // the surface.
            EXPECT_GT(v.uSpan.length() + v.vSpan.length(), 0.f);
        }
    }
    // Box sides: u grows to the viewer's right (the camera's +X when it looks along +Z at the -Z
    // face), v grows upwards, and a face spans its own two axes of the box's size.
    const MeshData box = unitMesh(MeshShape::Box);
    int checked = 0;
    for (const auto& v : box.vertices) {
        // Picks the four upright sides; the top and bottom have normals along y and no upward
        // direction to compare.
        if (v.normal.z > 0.9f || v.normal.z < -0.9f || v.normal.x > 0.9f || v.normal.x < -0.9f) {
            // From y = -0.5 at the bottom to 0.5 at the top, v runs from 0 to 1.
            EXPECT_NEAR(v.uv.y, v.position.y + 0.5f, 1e-5f);
            EXPECT_EQ(v.vSpan, (Vec3{0, 1, 0}));
        }
        if (v.normal.z < -0.9f) {
            EXPECT_NEAR(v.uv.x, v.position.x + 0.5f, 1e-5f);
            EXPECT_EQ(v.uSpan, (Vec3{1, 0, 0}));
            ++checked;
        }
        // Seen from outside, looking along -X with y up, the viewer's right is +Z.
        if (v.normal.x > 0.9f) {
            EXPECT_EQ(v.uSpan, (Vec3{0, 0, 1}));
        }
    }
    // Two triangles with three vertices each, none shared. The count also shows that the checks
    // inside the loop really ran.
    EXPECT_EQ(checked, 6);
}

TEST(UnitMesh, SphereApproachesTheBall) {
    // The vertices lie on the ball's surface and the flat triangles cut below it, so the volume
    // comes out too small and the gap shrinks as segments are added.
    EXPECT_LT(enclosedVolume(unitMesh(MeshShape::Sphere, 24)), kBall);
    EXPECT_LT(std::fabs(enclosedVolume(unitMesh(MeshShape::Sphere, 64)) - kBall),
              std::fabs(enclosedVolume(unitMesh(MeshShape::Sphere, 24)) - kBall));
}

TEST(MeshFilter, LoadsFromSceneDataAndRefusesUnknownShapes) {
    // Scene data names components by type, so the types have to be known before the first load.
    registerMeshTypes();
    Engine engine;
    Json scene = Json::parse(R"({"objects": [
        {"name": "Road", "components": [{"type": "MeshFilter", "fields": {"shape": "Plane", "size": [8, 0, 200]}}]},
        {"name": "Shop", "position": [10, 0, 5], "components": [
            {"type": "MeshFilter", "fields": {"shape": "Box", "size": [6, 9, 4], "center": [0, 4.5, 0]}}]}]})");
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "Town"));
    auto* road = engine.find("Road")->getComponent<MeshFilter>();
    EXPECT_EQ(road->shape, MeshShape::Plane);
    // Size 8 by 200 around a centre at zero gives -4..4 and -100..100, and height 0 keeps y flat.
    MeshBounds rb = localBounds(*road);
    EXPECT_EQ(rb.min, (Vec3{-4, 0, -100}));
    EXPECT_EQ(rb.max, (Vec3{4, 0, 100}));
    // The object's position [10, 0, 5] plays no part, as the bounds are local. The centre at y 4.5
    // with height 9 puts the box on the ground, 0..9.
    MeshBounds sb = localBounds(*engine.find("Shop")->getComponent<MeshFilter>());
    EXPECT_EQ(sb.min, (Vec3{-3, 0, -2}));
    EXPECT_EQ(sb.max, (Vec3{3, 9, 2}));

    // Created only after the good scene has loaded, so the single expected line belongs to the bad
    // one.
    LogCapture logs;
    Json bad = Json::parse(R"({"objects": [{"name": "Kerb", "components": [{"type": "MeshFilter", "fields": {"shape": "Cube"}}]}]})");
    EXPECT_FALSE(engine.loadSceneFromJson(bad, "Bad", "scenes/bad.json"));
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_EQ(logs.lines()[0].text,
              R"(scene file "scenes/bad.json": object "Kerb": component "MeshFilter", field "shape": expected one of Box, Cylinder, Plane, Sphere, Wedge, got "Cube")");
}

}  // namespace
