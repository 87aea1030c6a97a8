// Scenes and prefabs: the input is written as the one scene of the scene list and as a resource
// of the resources index (next to the shipped bus templates), then loaded the way the game loads
// them: the scene loaded, activated and run for half a second, every button then tapped once (the
// scene's actions run with the file's arguments); the resource loaded, instantiated and run a few
// frames more.
#include "app/register_types.h"
#include "platform/engine.h"
#include "platform/handle.h"
#include "platform/ui.h"
#include "support.h"

namespace {

const fuzz::fs::path& assets() {
    static const fuzz::fs::path dir = fuzz::scratch() / "assets";
    return dir;
}

/// Taps each button that is there when the taps begin and still there at its turn (a tap may
/// destroy objects or load the scene again).
void tapEveryButton(platform::Engine& engine) {
    std::vector<platform::Handle<platform::GameObject>> buttons;
    for (platform::Button* b : engine.findObjectsOfType<platform::Button>()) buttons.emplace_back(&b->gameObject());
    for (const auto& object : buttons) {
        if (!object) continue;
        if (platform::Button* b = object->getComponent<platform::Button>()) b->click();
        engine.runFrames(1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    app::registerAllTypes();
    const fuzz::fs::path shipped = BUSGAME_ASSETS_DIR;
    fuzz::fs::create_directories(assets() / "resources");
    // Everything but the scene list and the resources index is the shipped data.
    for (const auto& entry : fuzz::fs::directory_iterator(shipped))
        if (entry.path().filename() != "scenes" && entry.path().filename() != "resources")
            fuzz::fs::create_directory_symlink(entry.path(), assets() / entry.path().filename());
    for (const auto& entry : fuzz::fs::directory_iterator(shipped / "resources"))
        if (entry.is_directory()) fuzz::fs::create_directory_symlink(entry.path(), assets() / "resources" / entry.path().filename());
    fuzz::writeFile(assets() / "scenes" / "index.json", R"({"scenes": [{"name": "Fuzz", "file": "fuzz.json"}]})");
    std::ifstream index(shipped / "resources" / "index.json");
    std::string text((std::istreambuf_iterator<char>(index)), std::istreambuf_iterator<char>());
    text.replace(text.find("\"resources\": {") + 14, 0, "\"Fuzz\": \"fuzz.json\", ");
    fuzz::writeFile(assets() / "resources" / "index.json", text);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text(data, size);
    fuzz::writeFile(assets() / "scenes" / "fuzz.json", input);
    fuzz::writeFile(assets() / "resources" / "fuzz.json", input);
    platform::Engine engine(platform::EngineConfig{.assetsDir = assets()});
    if (engine.loadScene(0)) {
        engine.runFrames(30);
        tapEveryButton(engine);
    }
    if (const platform::GameObject* prefab = engine.loadResource("Fuzz")) {
        engine.instantiate(*prefab);
        engine.runFrames(10);
    }
    return 0;
}
