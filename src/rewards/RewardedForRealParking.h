#pragma once
// The win panel's video offer: its e5 (the reward event of a RewardedVideoOffer, bound in the
// scene) pays gold and pearls with the player's rates. e1..e4, e6, e7 only log their own name.
#include "garage/Marketing.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "rewards/video_events.h"

class RewardedForRealParking : public platform::Component, public rewards::VideoEventLog {
public:
    int reward = 0;       ///< gold of the reward, before GoldRate
    int rewardPearl = 0;  ///< pearls of the reward, before PearlRate
    platform::Handle<Marketing> market;  ///< garage whose balance texts are refreshed; none in a driving scene

    void e5();

    static void reflect(platform::Reflect<RewardedForRealParking>& r) {
        r.field("reward", &RewardedForRealParking::reward)
            .field("rewardPearl", &RewardedForRealParking::rewardPearl)
            .field("market", &RewardedForRealParking::market);
        rewards::reflectVideoEvents(r);
        r.op("e5", &RewardedForRealParking::e5);
    }
};
