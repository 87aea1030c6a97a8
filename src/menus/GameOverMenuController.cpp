#include "menus/GameOverMenuController.h"

#include <string>

#include "data/GameConfigs.h"
#include "menus/LevelEngine.h"
#include "menus/LevelLoader.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {
constexpr const char* kTag = "GameOverMenuController";

std::string storedLevel() { return platform::store().getString(std::string(kLoadingLevelKey)); }
}  // namespace

void GameOverMenuController::reflect(platform::Reflect<GameOverMenuController>& r) {
    r.field("levelEngine", &GameOverMenuController::levelEngine)
        .op("PlayAgain", &GameOverMenuController::PlayAgain)
        .op("NextLevel", &GameOverMenuController::NextLevel)
        .op("MainMenu", &GameOverMenuController::MainMenu);
}

LevelEngine* GameOverMenuController::engine() const {
    LevelEngine* e = levelEngine.get();
    if (!e) platform::logError(kTag, gameObject().path() + ": levelEngine is empty");
    return e;
}

void GameOverMenuController::PlayAgain() {
    const std::string level = storedLevel();
    LevelEngine* e = engine();
    if (!e) return;
    if (int i = GameConfigs::GetLevelID(level); i != -1) {
        e->OpenLevel(i + 1);
        return;
    }
    if (int j = GameConfigs::GetFreeMapID(level); j != -1) {
        e->OpenFreeMap(j + 1);
        return;
    }
    platform::logError(kTag, "PlayAgain: the stored level \"" + level + "\" is in neither table");
}

void GameOverMenuController::NextLevel() {
    const int i = GameConfigs::GetLevelID(storedLevel());
    if (i == -1 || i + 1 >= static_cast<int>(GameConfigs::Levels.size())) return;
    if (LevelEngine* e = engine()) e->OpenLevel(i + 2);
}

void GameOverMenuController::MainMenu() { platform::Engine::current().loadScene(GameConfigs::MainMenuScene); }
