/*
 * Writes the chosen look into the bus's MaterialLoader by field name, then triggers its loading
 * operation by name.
 */
#include "mission/bus_paint.h"

#include "platform/log.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace mission {

namespace {
/// Plain values need no object paths.
struct NoPaths : platform::LoadContext {
    // Writing a field requires a context, but an int and a bool never need an object looked up.
    platform::GameObject* resolve(std::string_view) override { return nullptr; }
};
}  // namespace

void paintBus(platform::GameObject& bus, int materialIndex, bool isTexture) {
    platform::Component* loader = bus.getComponent("MaterialLoader");
    if (!loader) return;
    try {
        NoPaths ctx;
        // Both fields go in before LoadMaterial is called; a FieldError from either write skips
        // that call.
        platform::writeField(*loader, "currentMaterialIndex", materialIndex, ctx);
        platform::writeField(*loader, "isTexture", isTexture, ctx);
    } catch (const platform::FieldError& e) {
        platform::logError("StartPointScript", bus.path() + ": MaterialLoader: " + e.what());
        return;
    }
    if (!platform::callOperation(*loader, "LoadMaterial"))
        platform::logError("StartPointScript", bus.path() + ": MaterialLoader has no operation LoadMaterial");
}

}  // namespace mission
