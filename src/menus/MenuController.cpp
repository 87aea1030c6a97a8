/*
 * Switches screens through one path: open() hides everything, raises the target's flag on the
 * camera's Menu and leaves the activation to a delayed Show(). The delayed call carries no index
 * of its own but reads the shared _index when it runs. start() has to fill the Menus list before
 * the first switch, because both hiding and showing work from it. Sound and quality defaults are
 * applied after the main menu has been requested.
 */
#include "menus/MenuController.h"

#include <string>

#include "data/Database.h"
#include "menus/LevelMenuController.h"
#include "menus/sound_toggle.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace {
constexpr const char* kMenuTag = "MenuController";
}

void MenuController::start() {
    platform::GameObject* camera = platform::Engine::current().find("Main Camera");
    menu = platform::Handle<Menu>(camera ? camera->getComponent<Menu>() : nullptr);
    if (!menu) platform::logWarning(kMenuTag, gameObject().path() + ": no Menu on \"Main Camera\"; the screens switch without transitions");
    // The order fixes the indices given to open(): 0, 1 and 2. With the list still empty,
    // CloseAll() would hide nothing and Show() would reject every index.
    Menus = {mainMenu, garajMenu, levelMenu};
    OpenMainMenu();
    SetDefaults();
}

void MenuController::OpenMainMenu() { open(&Menu::IsMainMenuOpen, 0, menuOpenTime); }

void MenuController::ReturnMainMenu() { open(&Menu::IsMainMenuOpen, 0, menuReturnTime); }

// A fixed 0.01 s replaces menuReturnTime, yet the screen still comes up through the delayed Show()
// and not within this call.
void MenuController::ReturnMainMenuDirectly() { open(&Menu::IsMainMenuOpen, 0, 0.01f); }

void MenuController::OpenGarajMenu() { open(&Menu::IsGarajOpen, 1, garajOpenTime); }

void MenuController::OpenLevelMenu() {
    open(&Menu::IsLevelMenuOpen, 2, levelOpenTime);
    platform::GameObject* screen = levelMenu.get();
    LevelMenuController* levels = screen ? screen->getComponent<LevelMenuController>() : nullptr;
    // Marking is repeated on each opening, so the buttons follow progress and purchases made since
    // the last one.
    if (levels) levels->CheckLevels();
    else platform::logWarning(kMenuTag, gameObject().path() + ": field levelMenu has no LevelMenuController");
}

void MenuController::open(void (Menu::*flag)(bool), int index, float time) {
    CloseAll();
    // The flag is raised after CloseAll(), which would otherwise clear it again.
    if (Menu* m = menu.get()) (m->*flag)(true);
    ShowDelay(index, time);
}

void MenuController::CloseAll() {
    for (const auto& screen : Menus)
        if (platform::GameObject* s = screen.get()) s->setActive(false);
    if (Menu* m = menu.get()) {
        m->IsLevelMenuOpen(false);
        m->IsGarajOpen(false);
        m->IsMainMenuOpen(false);
    }
}

void MenuController::ShowDelay(int index, float time) {
    // Overwrites the target of calls already waiting. If the garage is requested with a 0.5 s
    // delay and the level menu 0.2 s later, the garage's call finds _index 2 and shows the level
    // menu at 0.5 s, even if levelOpenTime would bring it later.
    _index = index;
    invoke([this] { Show(); }, time);
}

void MenuController::Show() {
    // The range is tested before the cast to size_t, which would turn a negative index into a huge
    // one.
    if (_index < 0 || _index >= static_cast<int>(Menus.size())) return;
    if (platform::GameObject* screen = Menus[static_cast<size_t>(_index)].get()) screen->setActive(true);
}

void MenuController::SetDefaults() {
    Database& db = Database::Instance();
    if (!db.Mute()) ToogleMute();
    SetQuality(db.QualityLevel());
    if (!db.first()) {
        if (auto* canvas = getComponent<platform::Canvas>()) canvas->enabled = true;
        return;
    }
    // Clearing the flag makes the next start take the canvas branch; in this run the canvas keeps
    // the state it already had.
    db.first(false);
    if (platform::GameObject* screen = firstScreen.get()) screen->setActive(true);
}

void MenuController::ToogleMute() { menus::toggleMute(ses.get()); }

void MenuController::SetQuality(int index) {
    Database::Instance().QualityLevel(index);
    platform::log(kMenuTag, std::to_string(platform::qualitySettings().level()));
}

void MenuController::Exit() { platform::app().quit(); }

void MenuController::reflect(platform::Reflect<MenuController>& r) {
    r.field("mainMenu", &MenuController::mainMenu)
        .field("garajMenu", &MenuController::garajMenu)
        .field("levelMenu", &MenuController::levelMenu)
        .field("menuOpenTime", &MenuController::menuOpenTime)
        .field("menuReturnTime", &MenuController::menuReturnTime)
        .field("garajOpenTime", &MenuController::garajOpenTime)
        .field("levelOpenTime", &MenuController::levelOpenTime)
        .field("ses", &MenuController::ses)
        .field("firstScreen", &MenuController::firstScreen)
        .op("OpenMainMenu", &MenuController::OpenMainMenu)
        .op("ReturnMainMenu", &MenuController::ReturnMainMenu)
        .op("ReturnMainMenuDirectly", &MenuController::ReturnMainMenuDirectly)
        .op("OpenGarajMenu", &MenuController::OpenGarajMenu)
        .op("OpenLevelMenu", &MenuController::OpenLevelMenu)
        .op("SetDefaults", &MenuController::SetDefaults)
        .op("ToogleMute", &MenuController::ToogleMute)
        .op("SetQuality", &MenuController::SetQuality)
        .op("Exit", &MenuController::Exit);
}
