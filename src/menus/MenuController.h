#pragma once
// The main menu scene's three screens (main menu, garage, level menu) and its start-up defaults.
// Every switch hides all three screens and clears the camera's three transition flags, sets the
// target's flag (its transition plays) and shows the target only after a delay. Each request
// schedules its own delayed step; all pending steps show the latest request's screen.
//
// At start: the main menu opens; a stored Mute of false switches the sound off; the stored quality
// is applied again; on the first run the first-run screen shows (and `first` is cleared), on later
// runs the canvas on this object is enabled at once.
#include <vector>

#include "menus/Menu.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class MenuController : public platform::Component {
private:
    platform::Handle<Menu> menu;  ///< on "Main Camera", found at start

public:
    platform::Handle<platform::GameObject> mainMenu;   ///< screen 0
    platform::Handle<platform::GameObject> garajMenu;  ///< screen 1
    platform::Handle<platform::GameObject> levelMenu;  ///< screen 2 (carries the LevelMenuController)
    float menuOpenTime = 0.f;    ///< s before the main menu shows at start
    float menuReturnTime = 0.f;  ///< s before it shows when returning to it
    float garajOpenTime = 0.f;   ///< s before the garage shows
    float levelOpenTime = 0.f;   ///< s before the level menu shows

private:
    std::vector<platform::Handle<platform::GameObject>> Menus;  ///< [mainMenu, garajMenu, levelMenu]

public:
    platform::Handle<platform::GameObject> ses;          ///< the sound button; child "open" = sound on
    platform::Handle<platform::GameObject> firstScreen;  ///< the first-run screen

private:
    int _index = 0;  ///< the screen the pending delayed steps show

public:
    void start() override;

    void OpenMainMenu();
    void ReturnMainMenu();
    void ReturnMainMenuDirectly();
    void OpenGarajMenu();
    /// Also marks the level buttons at once (the screen itself shows after the delay).
    void OpenLevelMenu();
    void SetDefaults();
    void ToogleMute();
    /// Stores and applies the quality level, then logs the level now in force.
    void SetQuality(int index);
    void Exit();

    /// The screen that the pending delayed steps will show (0 main, 1 garage, 2 level menu).
    int pendingScreen() const { return _index; }

    static void reflect(platform::Reflect<MenuController>& r);

private:
    /// Hides every screen, sets the target's transition flag and shows screen `index` after `time` s.
    void open(void (Menu::*flag)(bool), int index, float time);
    void CloseAll();
    void ShowDelay(int index, float time);
    void Show();
};
