/*
 * Runs the level pages and the purchase of free maps. The mission pages refresh the button
 * decorations from the database before they switch panels. A press on a free map stores its index
 * and then, depending on two database flags, does nothing, opens the map or brings up the buying
 * screen; Buy works on that stored index. After a successful purchase the gold text and the
 * buttons are refreshed and the buying screen closes.
 */
#include "menus/LevelMenuController.h"

#include <string>

#include "data/Database.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace {

void setActive(const platform::Handle<platform::GameObject>& o, bool on) {
    if (platform::GameObject* g = o.get()) g->setActive(on);
}

/// Every direct child of `button` named `name`.
template <class Fn>
void eachChildNamed(platform::GameObject& button, std::string_view name, Fn fn) {
    for (const auto& child : button.children())
        if (child->name() == name) fn(*child);
}

// An object without a Text component is left unchanged.
void setPriceText(platform::GameObject& o, int price) {
    if (platform::Text* t = o.getComponent<platform::Text>()) t->text = std::to_string(price);
}

bool isFreeMapIndex(int i) { return i >= 0 && i < static_cast<int>(GameConfigs::FreeMaps.size()); }

}  // namespace

void LevelMenuController::CheckLevels() {
    Database& db = Database::Instance();
    // Button i stands for level i. The loop ends at the shorter of the two lists, so neither is
    // read past its end, and an empty handle skips its own button without shifting the others.
    for (size_t i = 0; i < levelButtons.size() && i < GameConfigs::Levels.size(); ++i) {
        platform::GameObject* button = levelButtons[i].get();
        if (!button) continue;
        const bool open = db.CheckLevel(GameConfigs::Levels[i]);
        // The child named "Image" acts as the lock: it is active exactly while the level is not
        // open.
        eachChildNamed(*button, "Image", [&](platform::GameObject& lock) { lock.setActive(!open); });
    }
    for (size_t j = 0; j < FreeMapButtons.size() && j < GameConfigs::FreeMaps.size(); ++j) {
        platform::GameObject* button = FreeMapButtons[j].get();
        if (!button) continue;
        const std::string_view map = GameConfigs::FreeMaps[j];
        // Two flags decide the look of a map's button. With neither set, "open_level" and "kilit"
        // show; available but not had, "fiyat" shows with the price, next to "kilit"; once had,
        // all three are hidden.
        const bool available = db.CheckFreeMap(map);
        const bool had = db.CheckHadFreeMap(map);
        for (const auto& child : button->children()) {
            if (child->name() == "open_level") {
                child->setActive(!available && !had);
            } else if (child->name() == "fiyat") {
                child->setActive(available && !had);
                if (available && !had) setPriceText(*child, GameConfigs::FreeMapPrices[j]);
            } else if (child->name() == "kilit") {
                child->setActive(!had);
            }
        }
    }
}

void LevelMenuController::ShowMissions() {
    CheckLevels();
    setActive(missions, true);
    setActive(missions2, false);
    setActive(missions3, false);
    setActive(freemode, false);
}

void LevelMenuController::ShowMissions2() {
    CheckLevels();
    setActive(missions, false);
    setActive(missions2, true);
    setActive(missions3, false);
}

void LevelMenuController::ShowMissions3() {
    CheckLevels();
    setActive(missions, false);
    setActive(missions2, false);
    setActive(missions3, true);
}

void LevelMenuController::ShowFreemode() {
    setActive(missions, false);
    setActive(missions2, false);
    setActive(missions3, false);
    setActive(freemode, true);
}

void LevelMenuController::FreeMapClick(int i) {
    // Stored before the range check, so a refused index is remembered too; Buy therefore repeats
    // the check before it reads the table.
    last_freemap_click_index = i;
    if (!isFreeMapIndex(i)) {
        platform::logWarning("LevelMenuController", gameObject().path() + ": free map " + std::to_string(i) +
                                                        " is not in the catalogue");
        return;
    }
    Database& db = Database::Instance();
    const std::string_view map = GameConfigs::FreeMaps[static_cast<size_t>(i)];
    // A map that is not available yet ends the press here, with no screen and no log line.
    if (!db.CheckFreeMap(map)) return;
    if (db.CheckHadFreeMap(map)) {
        // The LevelEngine counts from 1, so index 0 is passed as position 1.
        if (LevelEngine* engine = levelEngine.get()) engine->OpenFreeMap(i + 1);
        return;
    }
    // Here the map is available but not had: the press only offers it with its price, and adding
    // it waits for Buy.
    setActive(FreeMapBuyingScreen, true);
    if (platform::GameObject* price = FreeMapPriceText.get()) setPriceText(*price, GameConfigs::FreeMapPrices[static_cast<size_t>(i)]);
}

void LevelMenuController::Buy() {
    if (!isFreeMapIndex(last_freemap_click_index)) return;
    // When the map is not added, the buying screen stays up and neither the gold text nor the
    // buttons are refreshed.
    if (!Database::Instance().addFreeMap(GameConfigs::FreeMaps[static_cast<size_t>(last_freemap_click_index)])) return;
    if (Marketing* garage = marketing.get()) garage->UpdateGoldText();
    // Reads the flags again after the purchase, so the bought map's button loses its price and its
    // "kilit" child without the page being reopened.
    CheckLevels();
    CloseFreeMapBuyingScreen();
}

void LevelMenuController::CloseFreeMapBuyingScreen() { setActive(FreeMapBuyingScreen, false); }

// Each button list carries a check against the size of its table, because a button's place in the
// list is also the index of its level or map.
void LevelMenuController::reflect(platform::Reflect<LevelMenuController>& r) {
    r.field("marketing", &LevelMenuController::marketing)
        .field("missions", &LevelMenuController::missions)
        .field("missions2", &LevelMenuController::missions2)
        .field("missions3", &LevelMenuController::missions3)
        .field("freemode", &LevelMenuController::freemode)
        .field("levelButtons", &LevelMenuController::levelButtons,
               [](const ObjectList& l) { menus::checkListFits(l, GameConfigs::Levels.size(), "Levels"); })
        .field("FreeMapButtons", &LevelMenuController::FreeMapButtons,
               [](const ObjectList& l) { menus::checkListFits(l, GameConfigs::FreeMaps.size(), "FreeMaps"); })
        .field("levelEngine", &LevelMenuController::levelEngine)
        .field("FreeMapBuyingScreen", &LevelMenuController::FreeMapBuyingScreen)
        .field("FreeMapPriceText", &LevelMenuController::FreeMapPriceText)
        .field("last_freemap_click_index", &LevelMenuController::last_freemap_click_index)
        .op("CheckLevels", &LevelMenuController::CheckLevels)
        .op("ShowMissions", &LevelMenuController::ShowMissions)
        .op("ShowMissions2", &LevelMenuController::ShowMissions2)
        .op("ShowMissions3", &LevelMenuController::ShowMissions3)
        .op("ShowFreemode", &LevelMenuController::ShowFreemode)
        .op("FreeMapClick", &LevelMenuController::FreeMapClick)
        .op("Buy", &LevelMenuController::Buy)
        .op("CloseFreeMapBuyingScreen", &LevelMenuController::CloseFreeMapBuyingScreen);
}
