#pragma once
// A rewarded-video offer on a panel: Show() asks the publisher bridge for a rewarded video and the
// offer reports what becomes of it through seven action lists, so that what listens to the offer
// (RewardedForRealParking, RewardedForSkipLevel, a button's label) is bound in the scene data.
//
// The events, in this order (bound to e1..e7 of the reward components):
//   onRequested     (e1) Show() was called and the bridge is about to be asked
//   onNotAvailable  (e2) Show() was refused: a video of this offer is already on its way
//   onOpened        (e3) the host took the request and is showing the video
//   onStarted       (e4) the first frame after onOpened: the video plays and the game waits
//   onRewarded      (e5) the host reported the video as watched: the reward
//   onClosed        (e6) the watched video is over and the game goes on (right after onRewarded)
//   onFailed        (e7) the host call failed; nothing is shown and nothing is paid
// A video that is not watched to the end reports nothing more (the host sends no message for it).
//
// One request pays at most once: the bridge runs its stored callback again on every completion
// message it gets, and a repeated message must not pay twice. A request counts as on its way from
// onOpened until it is rewarded, the offer's object is hidden, or `pendingSeconds` of real time
// have passed (a video abandoned half-way leaves no other trace).
#include <cstdint>

#include "platform/component.h"
#include "platform/reflect.h"

class RewardedVideoOffer : public platform::Component {
public:
    platform::ActionList onRequested;
    platform::ActionList onNotAvailable;
    platform::ActionList onOpened;
    platform::ActionList onStarted;
    platform::ActionList onRewarded;
    platform::ActionList onClosed;
    platform::ActionList onFailed;
    float pendingSeconds = 60.f;  ///< s of unscaled time after which an unanswered request is given up

    /// Asks for a rewarded video (a button's action).
    void Show();
    /// A video of this offer is on its way.
    bool isPending() const;

    void onDisable() override { pending_ = 0; }

    static void reflect(platform::Reflect<RewardedVideoOffer>& r);

private:
    void watched(uint64_t request);

    uint64_t pending_ = 0;      ///< the request on its way; 0: none
    uint64_t lastRequest_ = 0;
    double requestedAt_ = 0;    ///< unscaled time of the pending request
};
