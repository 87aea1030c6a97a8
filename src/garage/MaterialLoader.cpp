/*
 * Applies one entry of the colour or texture list to a bus's body and doors. awake caches the
 * body's renderer, and LoadMaterial looks it up again if that found none. The entry is validated
 * before anything is painted, so body and doors do not end up with different looks through a bad
 * index.
 */
#include "garage/MaterialLoader.h"

#include <string>

#include "platform/log.h"
#include "platform/object.h"

namespace {
constexpr const char* kTag = "MaterialLoader";
}

void MaterialLoader::awake() {
    if (platform::GameObject* body = busBody.get()) render = body->getComponent<platform::MeshRenderer>();
}

void MaterialLoader::LoadMaterial() {
    platform::log(kTag, "Material Loader : Material Loaded");
    const std::vector<platform::Material>& list = isTexture ? textures : colors;
    if (list.empty()) return;  // the bus keeps its template's looks
    const char* listName = isTexture ? "textures" : "colors";
    // With three entries, 0 to 2 are accepted, while -1 and 3 end here. The sign is tested before
    // the cast to an unsigned type.
    if (currentMaterialIndex < 0 || static_cast<size_t>(currentMaterialIndex) >= list.size()) {
        platform::logWarning(kTag, "\"" + gameObject().path() + "\": currentMaterialIndex " +
                                       std::to_string(currentMaterialIndex) + " is outside " + listName + " (size " +
                                       std::to_string(list.size()) + "); the looks stay as they are");
        return;
    }
    const platform::Material& look = list[static_cast<size_t>(currentMaterialIndex)];

    // Created inactive, or given its body later: look the renderer up now.
    if (!render && busBody) render = busBody->getComponent<platform::MeshRenderer>();
    if (platform::MeshRenderer* body = render.get()) body->setMaterial(look);
    else platform::logWarning(kTag, "\"" + gameObject().path() + "\": busBody has no MeshRenderer to paint");

    // A missing door or renderer is reported by its position and the loop goes on, so the
    // remaining doors still get painted.
    for (size_t i = 0; i < busDoors.size(); ++i) {
        platform::GameObject* door = busDoors[i].get();
        platform::MeshRenderer* renderer = door ? door->getComponent<platform::MeshRenderer>() : nullptr;
        if (renderer) renderer->setMaterial(look);
        else
            platform::logWarning(kTag, "\"" + gameObject().path() + "\": busDoors item " + std::to_string(i) +
                                           (door ? " has no MeshRenderer to paint" : " is missing"));
    }
}
