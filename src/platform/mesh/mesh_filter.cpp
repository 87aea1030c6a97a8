// MeshFilter: names, bounds and registration.
#include "platform/mesh.h"

namespace platform {

std::vector<std::string_view> enumNames(MeshShape) { return {"Box", "Cylinder", "Plane", "Sphere", "Wedge"}; }

MeshBounds localBounds(const MeshFilter& filter) {
    Vec3 half = filter.size * 0.5f;
    if (filter.shape == MeshShape::Plane) half.y = 0;
    return {filter.center - half, filter.center + half};
}

void registerMeshTypes() { registerComponent<MeshFilter>("MeshFilter"); }

}  // namespace platform
