#pragma once
// The component of one level button: shows its lock while its level is not open, and starts the
// level through the scene's LevelLoader when pressed. The lock is checked each time the button is
// enabled and every second from its start, so a level won meanwhile opens without reopening the
// page.
#include <string>

#include "menus/catalogue_checks.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class LevelLock : public platform::Component {
public:
    std::string level;                          ///< the level's name in the catalogue
    platform::Handle<platform::GameObject> theLock;  ///< the lock shown over the button
    bool locked = false;                        ///< the level was not open at the last check

    /// Seconds between two checks of the lock.
    static constexpr float kRecheckSeconds = 1.f;

    void onEnable() override;
    void start() override;

    void Check();
    /// Nothing while locked. Without a LevelLoader in the scene, one log line and nothing else.
    void Click();

    static void reflect(platform::Reflect<LevelLock>& r) {
        r.field("level", &LevelLock::level, menus::checkLevelName)
            .field("theLock", &LevelLock::theLock)
            .field("locked", &LevelLock::locked)
            .op("Check", &LevelLock::Check)
            .op("Click", &LevelLock::Click);
    }
};
