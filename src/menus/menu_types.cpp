/*
 * Ties each menu component class to the string name it is registered under, all in one function.
 * Every class needs its full definition here for the template call, hence the long include list.
 * The headers that offer only free functions, such as child_display.h and sound_toggle.h, have
 * nothing to register and do not appear.
 */
#include "menus/menu_types.h"

#include "menus/ApplicationKit.h"
#include "menus/DrivingOptions.h"
#include "menus/FirstScreenController.h"
#include "menus/FrameRateOptions.h"
#include "menus/FunMapSeller.h"
#include "menus/GameOverMenuController.h"
#include "menus/IfCarIs.h"
#include "menus/IfHasLevel.h"
#include "menus/IfLevelIs.h"
#include "menus/LevelEngine.h"
#include "menus/LevelLoader.h"
#include "menus/LevelLock.h"
#include "menus/LevelMenuController.h"
#include "menus/LevelResumer.h"
#include "menus/LevelSelector.h"
#include "menus/LevelSkipper.h"
#include "menus/Load.h"
#include "menus/LoadingScript.h"
#include "menus/Menu.h"
#include "menus/MenuController.h"
#include "menus/MenuGlide.h"
#include "menus/OptionsMenuController.h"
#include "menus/PanelController.h"
#include "menus/ShowChance.h"
#include "menus/ShowOneTime.h"
#include "menus/balance_display.h"
#include "menus/give_way.h"
#include "menus/hide_under_result.h"
#include "menus/paint_panel_close.h"
#include "menus/quality_marks.h"
#include "menus/sound_icons.h"
#include "menus/swatch_marks.h"
#include "menus/tab_mark.h"
#include "menus/pause_control.h"
#include "platform/reflect.h"

namespace menus {

void registerMenuTypes() {
    // The string is written by hand and does not follow a renamed class, so a rename has to decide
    // separately whether the registered name changes too.
    platform::registerComponent<LevelSelector>("LevelSelector");
    platform::registerComponent<Load>("Load");
    platform::registerComponent<LevelLoader>("LevelLoader");
    platform::registerComponent<LoadingScript>("LoadingScript");
    platform::registerComponent<LevelEngine>("LevelEngine");
    platform::registerComponent<GameOverMenuController>("GameOverMenuController");
    platform::registerComponent<FirstScreenController>("FirstScreenController");
    platform::registerComponent<ApplicationKit>("ApplicationKit");
    platform::registerComponent<DrivingOptions>("DrivingOptions");
    platform::registerComponent<FrameRateOptions>("FrameRateOptions");
    platform::registerComponent<FunMapSeller>("FunMapSeller");
    platform::registerComponent<IfCarIs>("IfCarIs");
    platform::registerComponent<IfHasLevel>("IfHasLevel");
    platform::registerComponent<IfLevelIs>("IfLevelIs");
    platform::registerComponent<LevelLock>("LevelLock");
    platform::registerComponent<LevelMenuController>("LevelMenuController");
    platform::registerComponent<LevelResumer>("LevelResumer");
    platform::registerComponent<LevelSkipper>("LevelSkipper");
    platform::registerComponent<Menu>("Menu");
    platform::registerComponent<MenuController>("MenuController");
    platform::registerComponent<MenuGlide>("MenuGlide");
    platform::registerComponent<OptionsMenuController>("OptionsMenuController");
    // PanelController, ShowChance and ShowOneTime are global classes, while PauseControl and those
    // after it live in namespace menus. The registered names carry no namespace, so two classes
    // with the same short name would ask for the same entry.
    platform::registerComponent<PanelController>("PanelController");
    platform::registerComponent<ShowChance>("ShowChance");
    platform::registerComponent<ShowOneTime>("ShowOneTime");
    // Its reflect adds ops as well as fields, so OpenPause and ClosePause can be reached by name.
    platform::registerComponent<PauseControl>("PauseControl");
    platform::registerComponent<BalanceDisplay>("BalanceDisplay");
    platform::registerComponent<PaintPanelClose>("PaintPanelClose");
    platform::registerComponent<TabMark>("TabMark");
    platform::registerComponent<QualityMarks>("QualityMarks");
    // LanguageMarks has no header of its own; it is declared beside QualityMarks in
    // quality_marks.h.
    platform::registerComponent<LanguageMarks>("LanguageMarks");
    platform::registerComponent<HideUnderResult>("HideUnderResult");
    platform::registerComponent<SwatchMarks>("SwatchMarks");
    // Its reflect is empty: SoundIcons works from its object's children and the global volume,
    // with nothing to configure.
    platform::registerComponent<SoundIcons>("SoundIcons");
    platform::registerComponent<GiveWay>("GiveWay");
}

}  // namespace menus
