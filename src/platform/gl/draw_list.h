#pragma once
// What the 3D pass draws this frame, worked out on the CPU: every shown shape with its world
// matrix and bounds, the camera's view volume, and the tests that keep out of the frame what the
// camera cannot see.
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/render.h"

namespace platform::gl {

struct DrawItem {
    const MeshFilter* filter = nullptr;
    const Material* material = nullptr;  ///< the renderer's first material; nullptr: plain white
    Mat4 model;                          ///< unit mesh to world
    float normal[9] = {};                ///< mat3 for the normals, column-major
    Vec3 metres;                         ///< the shape's size in world metres (for textures that repeat)
    MeshBounds world;                    ///< world-space bounds
    bool translucent = false;
};

/// The six planes of a view volume, from a projection * view matrix; a point p is inside when
/// dot(n, p) + d >= 0 for every plane.
struct Frustum {
    struct Plane {
        Vec3 n;
        float d = 0;
    };
    Plane planes[6];

    static Frustum fromMatrix(const Mat4& viewProjection);
    /// False only when the box lies wholly outside one plane (a box near a corner may pass).
    bool intersects(const MeshBounds& box) const;
};

/// The world-space bounds of a box in local space through `m`.
MeshBounds transformBounds(const MeshBounds& local, const Mat4& m);

/// Every shown shape of the open scenes (a MeshFilter with a MeshRenderer that is on, visible and
/// on an active object), in scene order.
std::vector<DrawItem> collectShapes(const Engine& engine);

}  // namespace platform::gl
