#pragma once
// The one place that knows levels: their names and order (GameConfigs::Levels), the driving scene
// each lives in, which level follows which, and whether the player has a level open. Everything
// that starts, wins or lists levels asks here, so the rules are written once.
//
// - "LoadingLevel" (kLoadingLevelKey) is the stored name of the level being played: written just
//   before a level's scene is loaded, read by that scene and when the level ends. It survives
//   restarts of the game; never written, it reads "".
// - A level whose name contains "FunMap" (case-sensitive) is in the free-roam scene "MEGA UPDATE";
//   every other name, unknown names included, in "1-ASIL BOLUM".
// - Levels unlock in table order: winning a level opens the one after it, unless that one is in
//   GameConfigs::DontOpenWithNext (winning "70" opens nothing: "FunMap1" is listed).
// - Open means in the player's saved list of open levels (Database::CheckLevel).
//
// Indices are positions in GameConfigs::Levels, 0-based, the same for every screen that lists them
// (the level menu's pages are a way of showing the list, not another numbering).
#include <optional>
#include <string>
#include <string_view>

namespace playerdata {

/// Store key of the level being played (a string; "" when never written).
inline constexpr std::string_view kLoadingLevelKey = "LoadingLevel";

/// Driving scene of the numbered levels, and of any name that is not a free-roam map.
inline constexpr std::string_view kNumberedLevelsScene = "1-ASIL BOLUM";
/// Driving scene of the free-roam maps (names containing "FunMap").
inline constexpr std::string_view kFreeRoamScene = "MEGA UPDATE";

/// Number of levels (GameConfigs::Levels).
int levelCount();
/// Index of `name` in the level order, or -1 (ordinal, case-sensitive).
int levelIndex(std::string_view name);
/// The level at `index`, or nothing outside 0 .. levelCount() - 1.
std::optional<std::string_view> levelAt(int index);

/// Whether `name` is a free-roam map (contains "FunMap", case-sensitive).
bool isFreeRoam(std::string_view name);
/// The scene that holds `name`: kFreeRoamScene for a free-roam map, else kNumberedLevelsScene.
std::string_view sceneOf(std::string_view name);

/// The level after `name` in the level order; nothing for the last level and for a name that is
/// not a level. This is what "next level" controls offer.
std::optional<std::string_view> levelAfter(std::string_view name);
/// The level that winning `name` opens: levelAfter(name) unless that one is in DontOpenWithNext.
std::optional<std::string_view> levelOpenedByWinning(std::string_view name);

/// Whether the player has `name` open (their saved list of open levels).
bool isLevelOpen(std::string_view name);

/// The stored level being played ("" when never written).
std::string loadingLevel();
/// Stores `name` as the level being played; done just before its scene starts loading.
void setLoadingLevel(std::string_view name);

}  // namespace playerdata
