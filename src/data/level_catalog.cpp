/*
 * Answers questions about levels from the compiled-in table, the player's saved list and one
 * stored name. The order rules build on each other: levelOpenedByWinning filters levelAfter, which
 * steps through levelIndex and levelAt. Only isLevelOpen needs the Database, and it creates it if
 * necessary.
 */
#include "data/level_catalog.h"

#include <algorithm>

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "platform/engine.h"

namespace playerdata {

int levelCount() { return static_cast<int>(GameConfigs::Levels.size()); }

int levelIndex(std::string_view name) { return GameConfigs::GetLevelID(name); }

std::optional<std::string_view> levelAt(int index) {
    if (index < 0 || index >= levelCount()) return std::nullopt;
    return GameConfigs::Levels[static_cast<size_t>(index)];
}

bool isFreeRoam(std::string_view name) { return name.find("FunMap") != std::string_view::npos; }

std::string_view sceneOf(std::string_view name) { return isFreeRoam(name) ? kFreeRoamScene : kNumberedLevelsScene; }

std::optional<std::string_view> levelAfter(std::string_view name) {
    const int i = levelIndex(name);
    // Without this test an unknown name would give -1 + 1 = 0 and lead to level "1".
    if (i == -1) return std::nullopt;
    return levelAt(i + 1);
}

std::optional<std::string_view> levelOpenedByWinning(std::string_view name) {
    std::optional<std::string_view> next = levelAfter(name);
    if (!next) return std::nullopt;
    const auto& closed = GameConfigs::DontOpenWithNext;
    // Winning "FunMap3" therefore opens nothing, although levelAfter still names "FunMap4" as the
    // next level.
    if (std::find(closed.begin(), closed.end(), *next) != closed.end()) return std::nullopt;
    return next;
}

bool isLevelOpen(std::string_view name) { return Database::Instance().CheckLevel(name); }

std::string loadingLevel() { return platform::store().getString(kLoadingLevelKey); }

void setLoadingLevel(std::string_view name) { platform::store().setString(kLoadingLevelKey, name); }

}  // namespace playerdata
