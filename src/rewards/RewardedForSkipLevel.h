#pragma once
// The lose panel's video offer: its e5 (the reward event of a RewardedVideoOffer, bound in the
// scene) lets the lost level go on, with full lives and, in a timed level, 30 s more. e1..e4, e6,
// e7 only log their own name.
#include "platform/component.h"
#include "platform/reflect.h"
#include "rewards/video_events.h"

class RewardedForSkipLevel : public platform::Component, public rewards::VideoEventLog {
public:
    void e5();

    static void reflect(platform::Reflect<RewardedForSkipLevel>& r) {
        rewards::reflectVideoEvents(r);
        r.op("e5", &RewardedForSkipLevel::e5);
    }
};
