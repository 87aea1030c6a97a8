/*
 * Shows or hides the children on enable; with `hasNot`, an open level gives true != true, so they
 * hide.
 */
#include "menus/IfHasLevel.h"

#include "data/Database.h"
#include "menus/child_display.h"

void IfHasLevel::onEnable() { menus::setChildrenActive(gameObject(), Database::Instance().CheckLevel(level) != hasNot); }
