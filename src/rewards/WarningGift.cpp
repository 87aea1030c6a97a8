/*
 * Pays the gold once, held at the int maximum; when the flag is set it returns before opening a
 * transaction.
 */
#include "rewards/WarningGift.h"

#include "data/Database.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "rewards/reward_math.h"

void WarningGift::Gift() {
    Database& db = Database::Instance();
    if (db.fg_vote()) return;
    platform::StoreTransaction tx(platform::store());  // the flag and the gold, or neither
    db.fg_vote(true);
    db.Gold(rewards::saturatedAdd(db.Gold(), GiftPrice));
}
