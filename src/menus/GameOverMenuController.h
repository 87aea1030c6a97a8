#pragma once
// The buttons of an end-of-level screen: play the stored level again, play the next one (both
// through a LevelEngine) and go back to the main menu.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class LevelEngine;

class GameOverMenuController : public platform::Component {
public:
    platform::Handle<LevelEngine> levelEngine;  ///< the loader of the end-of-level screen

    void PlayAgain();
    /// Nothing for the last level or a stored name outside the level table.
    void NextLevel();
    void MainMenu();

    static void reflect(platform::Reflect<GameOverMenuController>& r);

private:
    LevelEngine* engine() const;
};
