/*
 * Turns the stored level name into a position and hands it to the LevelEngine, which makes its own
 * checks before loading. Playing again tries the level table first and the free maps second, while
 * the next level comes from the level table alone. The main menu is loaded directly through the
 * platform's engine, so that button needs no LevelEngine.
 */
#include "menus/GameOverMenuController.h"

#include <string>

#include "data/GameConfigs.h"
#include "data/level_catalog.h"
#include "menus/LevelEngine.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {
constexpr const char* kGameOverTag = "GameOverMenuController";
}  // namespace

void GameOverMenuController::reflect(platform::Reflect<GameOverMenuController>& r) {
    r.field("levelEngine", &GameOverMenuController::levelEngine)
        .op("PlayAgain", &GameOverMenuController::PlayAgain)
        .op("NextLevel", &GameOverMenuController::NextLevel)
        .op("MainMenu", &GameOverMenuController::MainMenu);
}

LevelEngine* GameOverMenuController::engine() const {
    LevelEngine* e = levelEngine.get();
    if (!e) platform::logError(kGameOverTag, gameObject().path() + ": levelEngine is empty");
    return e;
}

void GameOverMenuController::PlayAgain() {
    const std::string level = playerdata::loadingLevel();
    LevelEngine* e = engine();
    if (!e) return;
    // Both lookups give an index from 0, or -1 for a name not found, while the LevelEngine counts
    // from 1: index 4 is opened as position 5.
    if (int i = playerdata::levelIndex(level); i != -1) {
        e->OpenLevel(i + 1);
        return;
    }
    if (int j = GameConfigs::GetFreeMapID(level); j != -1) {
        e->OpenFreeMap(j + 1);
        return;
    }
    platform::logError(kGameOverTag, "PlayAgain: the stored level \"" + level + "\" is in neither table");
}

void GameOverMenuController::NextLevel() {
    // The level engine counts levels from 1: the level after index i is at position i + 2.
    const std::optional<std::string_view> next = playerdata::levelAfter(playerdata::loadingLevel());
    // Returning before the LevelEngine is fetched means that having no next level logs nothing,
    // even with an empty handle.
    if (!next) return;
    if (LevelEngine* e = engine()) e->OpenLevel(playerdata::levelIndex(*next) + 1);
}

void GameOverMenuController::MainMenu() {
    if (!platform::Engine::current().loadScene(GameConfigs::MainMenuScene))
        platform::logError("GameOverMenuController", "the main menu cannot be opened; the level stays");
}
