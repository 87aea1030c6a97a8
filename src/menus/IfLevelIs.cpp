#include "menus/IfLevelIs.h"

#include "menus/LevelLoader.h"
#include "menus/child_display.h"
#include "platform/engine.h"

void IfLevelIs::onEnable() {
    const bool playing = platform::store().getString(kLoadingLevelKey) == level;
    menus::setChildrenActive(gameObject(), playing != isNot);
}
