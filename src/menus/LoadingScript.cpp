/*
 * Turns a 1-based position into a level name and a scene name, stores the level name as the one
 * being loaded and starts an asynchronous load that is kept from activating. The select methods
 * store the position and then take the same range check as the plain open methods. After open()
 * has set the operation and OnLoad, update() moves the bar each frame and finally lets the scene
 * activate.
 */
#include "menus/LoadingScript.h"

#include <string>

#include "data/GameConfigs.h"
#include "data/level_catalog.h"
#include "menus/LevelLoader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"

namespace {
constexpr const char* kLoadingTag = "LoadingScript";

template <class A, class B>
bool within(int index, const A& names, const B& scenes) {
    // One index reads both tables, so it must fit the shorter: with 5 names and 3 scenes, position
    // 3 passes and 4 fails. Refusing 0 keeps the later LevelIndex - 1 from going below the first
    // entry.
    return index >= 1 && index <= static_cast<int>(names.size()) && index <= static_cast<int>(scenes.size());
}
}  // namespace

void LoadingScript::reflect(platform::Reflect<LoadingScript>& r) {
    r.field("loadingBar", &LoadingScript::loadingBar)
        .field("percent", &LoadingScript::percent)
        .field("LevelIndex", &LoadingScript::LevelIndex)
        .field("OnLoad", &LoadingScript::OnLoad)
        .op("OpenLevel", &LoadingScript::OpenLevel)
        .op("OpenFreeMap", &LoadingScript::OpenFreeMap)
        .op("LevelIndexSelect", &LoadingScript::LevelIndexSelect)
        .op("FreeMapIndexSelect", &LoadingScript::FreeMapIndexSelect)
        .op("CheckADS", &LoadingScript::CheckADS)
        .op("ShowAds", &LoadingScript::ShowAds);
}

bool LoadingScript::HasLevel(int index) { return within(index, GameConfigs::Levels, GameConfigs::Scenes); }

bool LoadingScript::HasFreeMap(int index) { return within(index, GameConfigs::FreeMaps, GameConfigs::FreeMapScenes); }

void LoadingScript::start() {
    if (platform::Image* bar = loadingBar.get()) bar->fillAmount = 0.f;
}

void LoadingScript::update() {
    if (!OnLoad || !sceneLoadingOperation) return;
    platform::Image* bar = loadingBar.get();
    // Without a bar the fill counts as full, so the wait starts in the first frame, whatever the
    // load's progress.
    const float fill = bar ? menus::advanceBar(*bar, percent.get(), sceneLoadingOperation->progress()) : 1.f;
    if (fill != 1.f) return;
    wait_limit += platform::Time::deltaTime();
    if (wait_limit > kWaitSeconds) sceneLoadingOperation->allowSceneActivation = true;
}

void LoadingScript::open(std::string_view level, std::string_view scene) {
    playerdata::setLoadingLevel(level);
    sceneLoadingOperation = platform::Engine::current().loadSceneAsync(scene);
    // Holds the loaded scene back until update() releases it; otherwise it could replace the panel
    // before the bar's wait is over.
    sceneLoadingOperation->allowSceneActivation = false;
    OnLoad = true;
}

void LoadingScript::OpenLevel() {
    if (!HasLevel(LevelIndex)) {
        platform::logError(kLoadingTag, gameObject().path() + ": no level at position " + std::to_string(LevelIndex) +
                                     " of the level and scene tables");
        return;
    }
    // The range check above makes both reads valid; position 1 reads entry 0 of each table.
    open(GameConfigs::Levels[LevelIndex - 1], GameConfigs::Scenes[LevelIndex - 1]);
}

void LoadingScript::OpenFreeMap() {
    if (!HasFreeMap(LevelIndex)) {
        platform::logError(kLoadingTag, gameObject().path() + ": no free map at position " + std::to_string(LevelIndex) +
                                     " of the free-map tables");
        return;
    }
    open(GameConfigs::FreeMaps[LevelIndex - 1], GameConfigs::FreeMapScenes[LevelIndex - 1]);
}

void LoadingScript::LevelIndexSelect(int index) {
    LevelIndex = index;
    OpenLevel();
}

void LoadingScript::FreeMapIndexSelect(int index) {
    LevelIndex = index;
    OpenFreeMap();
}
