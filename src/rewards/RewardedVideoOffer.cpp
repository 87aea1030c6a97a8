/*
 * Runs one video request at a time and matches the bridge's callback to it by number. Show()
 * stores the number in pending_ once the call has gone through; watched() pays only for that
 * number and clears it, so a repeated or replaced report falls through to a log line.
 */
#include "rewards/RewardedVideoOffer.h"

#include "platform/handle.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/time.h"
#include "publisher/AdManager.h"

namespace {
constexpr const char* kOfferTag = "RewardedVideoOffer";
}

bool RewardedVideoOffer::isPending() const {
    // Only a new Show() is governed by the time limit: watched() compares numbers alone.
    return pending_ != 0 && platform::Time::unscaledTime() - requestedAt_ < pendingSeconds;
}

void RewardedVideoOffer::Show() {
    onRequested.invoke();
    if (isPending()) {
        onNotAvailable.invoke();
        return;
    }
    // Numbers start at 1, leaving 0 free to mean none.
    const uint64_t request = ++lastRequest_;
    // The callback may outlive this object, so it holds a handle.
    platform::Handle<RewardedVideoOffer> self(this);
    try {
        AdManager::instance().ShowVideo([self, request] {
            if (RewardedVideoOffer* offer = self.get()) offer->watched(request);
        });
    } catch (const platform::HostCallError& e) {
        platform::logWarning(kOfferTag, gameObject().path() + ": the video could not be asked for: " + e.what());
        pending_ = 0;
        onFailed.invoke();
        return;
    }
    pending_ = request;
    requestedAt_ = platform::Time::unscaledTime();
    onOpened.invoke();
    invoke(
        [this, request] {
            // Skipped if the request was paid or the object disabled meanwhile.
            if (pending_ == request) onStarted.invoke();
        },
        0.f, true);
}

void RewardedVideoOffer::watched(uint64_t request) {
    if (pending_ != request) {
        platform::log(kOfferTag, gameObject().path() + ": a video already paid or given up was reported again; nothing more");
        return;
    }
    // Cleared before the lists run, so a listener may call Show() again.
    pending_ = 0;
    onRewarded.invoke();
    onClosed.invoke();
}

void RewardedVideoOffer::reflect(platform::Reflect<RewardedVideoOffer>& r) {
    r.field("onRequested", &RewardedVideoOffer::onRequested)
        .field("onNotAvailable", &RewardedVideoOffer::onNotAvailable)
        .field("onOpened", &RewardedVideoOffer::onOpened)
        .field("onStarted", &RewardedVideoOffer::onStarted)
        .field("onRewarded", &RewardedVideoOffer::onRewarded)
        .field("onClosed", &RewardedVideoOffer::onClosed)
        .field("onFailed", &RewardedVideoOffer::onFailed)
        .field("pendingSeconds", &RewardedVideoOffer::pendingSeconds)
        .op("Show", &RewardedVideoOffer::Show);
}
