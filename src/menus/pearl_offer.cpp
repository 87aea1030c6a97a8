/*
 * Takes the price only after both refusals are ruled out, so a non-null result means the pearls
 * are already spent and the caller must deliver the offer.
 */
#include "menus/pearl_offer.h"

#include "data/Database.h"
#include "mission/StartPointScript.h"
#include "platform/log.h"

namespace menus {

StartPointScript* payPearlsForOffer(int price, platform::GameObject* nomoney, const platform::GameObject& who) {
    Database& db = Database::Instance();
    // A balance equal to the price is enough: 10 pearls at price 10 leave 0.
    if (db.Pearl() < price) {
        if (nomoney) nomoney->setActive(true);
        return nullptr;
    }
    StartPointScript* level = StartPointScript::activeScript.get();
    if (!level) {
        platform::logWarning("Menus", who.path() + ": no level is running; no pearls taken");
        return nullptr;
    }
    db.Pearl(db.Pearl() - price);
    return level;
}

}  // namespace menus
