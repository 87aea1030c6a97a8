/*
 * Multiplies the gold and pearls by their own rates, adds them to the balances and then refreshes
 * the garage text.
 */
#include "rewards/RewardedForRealParking.h"

#include "data/Database.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "rewards/reward_math.h"

void RewardedForRealParking::e5() {
    Database& db = Database::Instance();
    {
        // Both balances change in one transaction, closed before the text is refreshed.
        platform::StoreTransaction tx(platform::store());
        db.Gold(rewards::saturatedAdd(db.Gold(), rewards::scaled(reward, db.GoldRate())));
        db.Pearl(rewards::saturatedAdd(db.Pearl(), rewards::scaled(rewardPearl, db.PearlRate())));
    }
    if (Marketing* m = market.get()) m->UpdateGoldText();
}
