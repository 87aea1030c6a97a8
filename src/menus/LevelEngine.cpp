/*
 * Both public calls share one function that checks in a fixed order: the position, the database's
 * answer for that level or map, then the loader handle. Only after all three does it show the
 * panel and start the loader. A refusal by the database is silent, while a bad position or an
 * empty loader handle logs an error.
 */
#include "menus/LevelEngine.h"

#include <string>

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "menus/LoadingScript.h"
#include "platform/log.h"
#include "platform/object.h"

namespace {
constexpr const char* kLevelEngineTag = "LevelEngine";
}

void LevelEngine::reflect(platform::Reflect<LevelEngine>& r) {
    r.field("LoadingPanel", &LevelEngine::LoadingPanel)
        .field("loadingScript", &LevelEngine::loadingScript)
        .op("OpenLevel", &LevelEngine::OpenLevel)
        .op("OpenFreeMap", &LevelEngine::OpenFreeMap);
}

void LevelEngine::OpenLevel(int Index) { open(Index, false); }

void LevelEngine::OpenFreeMap(int Index) { open(Index, true); }

void LevelEngine::open(int Index, bool freeMap) {
    // A position the loader cannot open is refused before the panel shows: otherwise the panel
    // would stay up over a load that never started.
    if (!(freeMap ? LoadingScript::HasFreeMap(Index) : LoadingScript::HasLevel(Index))) {
        platform::logError(kLevelEngineTag, gameObject().path() + ": no " + (freeMap ? "free map" : "level") + " at position " +
                                     std::to_string(Index) + " of the configuration's tables");
        return;
    }
    Database& db = Database::Instance();
    // Positions count from 1 and the tables from 0, so position 1 reads entry 0. The position
    // check has to come before this line, because position 0 would index entry -1.
    if (!(freeMap ? db.CheckFreeMap(GameConfigs::FreeMaps[Index - 1]) : db.CheckLevel(GameConfigs::Levels[Index - 1])))
        return;
    LoadingScript* script = loadingScript.get();
    if (!script) {
        platform::logError(kLevelEngineTag, gameObject().path() + ": loadingScript is empty");
        return;
    }
    if (platform::GameObject* panel = LoadingPanel.get()) panel->setActive(true);
    // The loader's open calls take no argument, so the position must be set before either of them
    // runs.
    script->LevelIndex = Index;
    if (freeMap) script->OpenFreeMap();
    else script->OpenLevel();
}
