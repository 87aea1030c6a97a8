/*
 * Caches the renderer in awake, then writes carColor into its first material on each update,
 * skipping the write when either is missing.
 */
#include "garage/CarColor.h"

#include "platform/log.h"
#include "platform/object.h"

void CarColor::awake() {
    carRenderer = getComponent<platform::MeshRenderer>();
    if (!carRenderer) platform::logWarning("CarColor", "object \"" + gameObject().path() + "\" has no MeshRenderer");
}

void CarColor::update() {
    platform::MeshRenderer* renderer = carRenderer.get();
    if (!renderer) return;
    if (platform::Material* first = renderer->material()) first->color = carColor;
}
