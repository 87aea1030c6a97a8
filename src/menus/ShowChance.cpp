/*
 * Makes one draw per activation and applies it to all direct children alike.
 */
#include "menus/ShowChance.h"

#include "menus/child_display.h"
#include "platform/log.h"
#include "platform/random.h"

void ShowChance::onEnable() {
    // With chancePercent 50, a draw of 49 shows and 50 hides.
    const bool show = shows(platform::rng().range(0, 100));
    platform::log("ShowChance", show ? "True" : "False");
    menus::setChildrenActive(gameObject(), show);
}
