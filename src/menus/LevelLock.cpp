/*
 * Asks the level catalogue whether the level is open, on enable, at start and on a repeating
 * timer, and keeps the answer in `locked`. A press looks up the LevelLoader at that moment and
 * passes it the level's name.
 */
#include "menus/LevelLock.h"

#include "data/level_catalog.h"
#include "menus/LevelLoader.h"
#include "platform/engine.h"
#include "platform/log.h"

void LevelLock::onEnable() { Check(); }

void LevelLock::start() {
    Check();
    invokeRepeating([this] { Check(); }, kRecheckSeconds, kRecheckSeconds);
}

void LevelLock::Check() {
    locked = !playerdata::isLevelOpen(level);
    if (platform::GameObject* lock = theLock.get()) lock->setActive(locked);
}

void LevelLock::Click() {
    // Uses the answer of the last check instead of asking again, so the press agrees with the lock
    // on screen.
    if (locked) return;
    LevelLoader* loader = platform::Engine::current().findObjectOfType<LevelLoader>();
    if (!loader) {
        platform::logWarning("LevelLock", gameObject().path() + ": no LevelLoader in the scene to open level \"" + level + "\"");
        return;
    }
    loader->OpenLevel(level);
}
