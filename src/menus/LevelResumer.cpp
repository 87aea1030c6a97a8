/*
 * Resets the level only if the pearl offer returns its script; null ends the press.
 */
#include "menus/LevelResumer.h"

#include "menus/pearl_offer.h"
#include "mission/StartPointScript.h"

void LevelResumer::Click() {
    if (StartPointScript* level = menus::payPearlsForOffer(Pearl, nomoney.get(), gameObject())) level->ResetGame();
}
