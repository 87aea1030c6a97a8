/*
 * Skips the level only if the pearl offer returns its script; null ends the press.
 */
#include "menus/LevelSkipper.h"

#include "menus/pearl_offer.h"
#include "mission/StartPointScript.h"

void LevelSkipper::Click() {
    if (StartPointScript* level = menus::payPearlsForOffer(Pearl, nomoney.get(), gameObject())) level->SkipLevel();
}
