/*
 * Registers the reward components by name and has the static GiftManager pointer cleared whenever
 * the engine resets its statics.
 */
#include "rewards/rewards_types.h"

#include "platform/engine.h"
#include "rewards/DailyRewardSystem.h"
#include "rewards/GiftManager.h"
#include "rewards/HideWhenGiftPaid.h"
#include "rewards/RewardedForRealParking.h"
#include "rewards/RewardedForSkipLevel.h"
#include "rewards/RewardedVideoOffer.h"
#include "rewards/WarningGift.h"

namespace rewards {

void registerRewardTypes() {
    // The static's initialiser runs once per process, so calling this function again does not add
    // a second reset hook, while the component registrations below are repeated on each call.
    static const bool once = [] {
        platform::Engine::registerStaticReset([] { GiftManager::instance = nullptr; });
        return true;
    }();
    (void)once;
    platform::registerComponent<DailyRewardSystem>("DailyRewardSystem");
    platform::registerComponent<GiftManager>("GiftManager");
    platform::registerComponent<WarningGift>("WarningGift");
    platform::registerComponent<HideWhenGiftPaid>("HideWhenGiftPaid");
    platform::registerComponent<RewardedVideoOffer>("RewardedVideoOffer");
    platform::registerComponent<RewardedForRealParking>("RewardedForRealParking");
    platform::registerComponent<RewardedForSkipLevel>("RewardedForSkipLevel");
}

}  // namespace rewards
