#pragma once
// The level-selection view of the main menu: three pages of mission buttons and a free-mode page,
// every level button marked open or locked, and the purchase of separately sold free maps.
//
// `levelButtons` entry i belongs to Levels[i] and `FreeMapButtons` entry j to FreeMaps[j]; a list
// longer than its table is refused when the scene loads. In a level button the child "Image" is the
// lock picture; in a free-map button "open_level" (which level opens the map), "fiyat" (its price)
// and "kilit" (its lock).
#include <vector>

#include "data/GameConfigs.h"
#include "garage/Marketing.h"
#include "menus/LevelEngine.h"
#include "menus/catalogue_checks.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class LevelMenuController : public platform::Component {
public:
    using ObjectList = std::vector<platform::Handle<platform::GameObject>>;

    platform::Handle<Marketing> marketing;                 ///< the garage, whose balances a purchase refreshes
    platform::Handle<platform::GameObject> missions;       ///< first page of mission buttons
    platform::Handle<platform::GameObject> missions2;      ///< second page
    platform::Handle<platform::GameObject> missions3;      ///< third page
    platform::Handle<platform::GameObject> freemode;       ///< the free-mode page
    ObjectList levelButtons;                               ///< entry i: the button of Levels[i]
    ObjectList FreeMapButtons;                             ///< entry j: the button of FreeMaps[j]
    platform::Handle<LevelEngine> levelEngine;             ///< opens bought free maps
    platform::Handle<platform::GameObject> FreeMapBuyingScreen;  ///< confirmation of a free-map purchase
    platform::Handle<platform::GameObject> FreeMapPriceText;     ///< price on that screen (has a Text)
    int last_freemap_click_index = 0;                      ///< index of the free map last pressed

    /// Marks every level and free-map button.
    void CheckLevels();
    void ShowMissions();
    /// Leaves the free-mode page as it is.
    void ShowMissions2();
    /// Leaves the free-mode page as it is.
    void ShowMissions3();
    void ShowFreemode();
    /// Plays a bought free map or offers it for sale; a map not yet available ignores the press.
    void FreeMapClick(int i);
    /// Buys the free map last pressed; a refused purchase changes and shows nothing.
    void Buy();
    void CloseFreeMapBuyingScreen();

    static void reflect(platform::Reflect<LevelMenuController>& r);
};
