#include "menus/menu_types.h"

#include "menus/LevelSelector.h"
#include "platform/reflect.h"

void registerMenuTypes() { platform::registerComponent<LevelSelector>("LevelSelector"); }
