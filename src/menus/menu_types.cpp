#include "menus/menu_types.h"

#include "menus/ApplicationKit.h"
#include "menus/FirstScreenController.h"
#include "menus/GameOverMenuController.h"
#include "menus/LevelEngine.h"
#include "menus/LevelLoader.h"
#include "menus/LevelSelector.h"
#include "menus/Load.h"
#include "menus/LoadingScript.h"
#include "platform/reflect.h"

namespace menus {

void registerMenuTypes() {
    platform::registerComponent<LevelSelector>("LevelSelector");
    platform::registerComponent<Load>("Load");
    platform::registerComponent<LevelLoader>("LevelLoader");
    platform::registerComponent<LoadingScript>("LoadingScript");
    platform::registerComponent<LevelEngine>("LevelEngine");
    platform::registerComponent<GameOverMenuController>("GameOverMenuController");
    platform::registerComponent<FirstScreenController>("FirstScreenController");
    platform::registerComponent<ApplicationKit>("ApplicationKit");
}

}  // namespace menus
