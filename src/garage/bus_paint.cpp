/*
 * Copies the chosen look into the bus's MaterialLoader and then calls LoadMaterial, which takes no
 * arguments, so both fields are set first.
 */
#include "garage/bus_paint.h"

#include "garage/MaterialLoader.h"
#include "platform/object.h"

namespace garage {

void paintBus(platform::GameObject& bus, int materialIndex, bool isTexture) {
    MaterialLoader* loader = bus.getComponent<MaterialLoader>();
    if (!loader) return;
    loader->currentMaterialIndex = materialIndex;
    loader->isTexture = isTexture;
    loader->LoadMaterial();
}

}  // namespace garage
