// MeshFilter: names, bounds and registration.
#include "platform/mesh.h"

#include "platform/live_set.h"

namespace platform {

// Follows the declaration order of MeshShape, so position i names value i.
std::vector<std::string_view> enumNames(MeshShape) { return {"Box", "Cylinder", "Plane", "Sphere", "Wedge"}; }

void MeshFilter::onEnable() { joinLiveSet(*this); }
void MeshFilter::onDisable() { leaveLiveSet(*this); }
// Does nothing if onDisable() has already taken the filter out.
void MeshFilter::onDestroy() { leaveLiveSet(*this); }

MeshBounds localBounds(const MeshFilter& filter) {
    Vec3 half = filter.size * 0.5f;
    // A plane has no thickness: size (4, 2, 6) spans y from 0 to 0 around its centre.
    if (filter.shape == MeshShape::Plane) half.y = 0;
    return {filter.center - half, filter.center + half};
}

void registerMeshTypes() { registerComponent<MeshFilter>("MeshFilter"); }

}  // namespace platform
