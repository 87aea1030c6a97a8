/*
 * Compares level names on enable; with `isNot`, the matching level gives true != true, so the
 * children hide.
 */
#include "menus/IfLevelIs.h"

#include "data/level_catalog.h"
#include "menus/child_display.h"

void IfLevelIs::onEnable() {
    const bool playing = playerdata::loadingLevel() == level;
    menus::setChildrenActive(gameObject(), playing != isNot);
}
