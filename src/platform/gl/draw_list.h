#pragma once
// What the 3D pass draws, worked out on the CPU and kept between frames: every live shape's world
// matrix, bounds and instance data, in an order by texture and mesh; the camera's view volume and
// the tests that keep out of the frame what the camera cannot see.
//
// The shapes come from the engine's LiveSet<MeshFilter> (filters join and leave it as they are
// switched on and off, added and destroyed; the renderer beside them touches it). A shape's data
// is worked out again only when something it was made from changed: its transform's version (the
// object or an ancestor moved, or was moved to another parent), the filter's shape, size or
// centre, the renderer's first material. Everything else is reused, so a frame costs a look at
// each shape, not the making of its draw data.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/render.h"

namespace platform::gl {

/// What the shaders read per shape drawn, laid out as their instance attributes.
struct Instance {
    float model[16];  ///< unit mesh to world, column-major
    float normal[9];  ///< mat3 for the normals, column-major
    float colour[4];
    float metres[3];  ///< the shape's size in world metres (for textures that repeat)
};

struct DrawItem {
    // What it was worked out from.
    const MeshFilter* filter = nullptr;
    const MeshRenderer* renderer = nullptr;  ///< nullptr: none on the filter's object, or it is off
    uint64_t stamp = 0;                      ///< the filter's slot stamp it was resolved at
    uint64_t transformVersion = 0;
    MeshShape shape = MeshShape::Box;
    Vec3 size, center;
    bool visible = false;  ///< the renderer's flag
    bool plain = true;  ///< the renderer has no material: plain white
    Color color = Color::white();
    std::string texture;  ///< "" for none

    // What is drawn.
    bool drawn = false;  ///< a renderer that is on and visible, a shape the pass knows
    bool translucent = false;
    uint32_t textureRank = 0;  ///< textures in the order they were first met, for sorting
    Instance instance{};
    MeshBounds world;  ///< world-space bounds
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

/// Works out what `item` draws (its instance data and world bounds) from its shape, size, centre
/// and colour, placed at `position`, turned by `rotation` and scaled by `scale` in the world.
void placeItem(DrawItem& item, Vec3 position, Quat rotation, Vec3 scale);

class DrawCache {
public:
    /// Brings the shapes up to date with the engine's live filters, working out again only what
    /// changed since the last call.
    void update(const Engine& engine);

    /// Draws `items` (placed, `drawn` set where they are to be shown) in place of an engine's
    /// shapes until the next update, which then works out all of the engine's shapes again.
    void showInstead(std::vector<DrawItem> items);

    /// One per slot of the live set; only those with `drawn` are shown.
    const std::vector<DrawItem>& items() const { return items_; }
    /// Slots of the drawn shapes by texture, then mesh, then slot.
    const std::vector<uint32_t>& order() const { return order_; }
    /// Changes whenever the data of a drawn shape or the order changes: instance data made from
    /// the same slots at the same revision is the same.
    uint64_t revision() const { return revision_; }
    /// Shapes whose data the last update worked out again (a measure for tests and benchmarks).
    int rebuilt() const { return rebuilt_; }

private:
    /// Resolves the renderer and works out everything for slot `i`.
    void resolve(DrawItem& item, const MeshFilter& filter, uint64_t stamp);
    /// Works out the drawn data again; true when its place in the order may have changed.
    bool refresh(DrawItem& item);
    uint32_t rankOf(const std::string& texture);
    /// The drawn slots in order again, after items came or went or changed texture or mesh.
    void sortOrder();

    uint64_t setId_ = 0;
    std::vector<DrawItem> items_;
    std::vector<uint32_t> order_;
    std::unordered_map<std::string, uint32_t> ranks_;
    uint64_t revision_ = 0;
    int rebuilt_ = 0;
};

}  // namespace platform::gl
