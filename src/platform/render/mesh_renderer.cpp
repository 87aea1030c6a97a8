/*
 * Sets a renderer's first material and, when a MeshRenderer is enabled, disabled or destroyed,
 * touches the MeshFilters of its object in their live set.
 */
#include "platform/render.h"

#include "platform/live_set.h"
#include "platform/mesh.h"

namespace platform {

// Entries after the first stay as they are.
void MeshRenderer::setMaterial(const Material& m) {
    if (materials.empty()) materials.push_back(m);
    else materials.front() = m;
}

namespace {

void touchShapes(const GameObject& object) {
    LiveSet<MeshFilter>* shapes = liveSet<MeshFilter>();
    if (!shapes) return;
    for (MeshFilter* f : object.getComponents<MeshFilter>()) shapes->touch(*f);
}

}  // namespace

void MeshRenderer::onEnable() { touchShapes(gameObject()); }
void MeshRenderer::onDisable() { touchShapes(gameObject()); }
void MeshRenderer::onDestroy() { touchShapes(gameObject()); }

}  // namespace platform
