/*
 * Plays the publisher's side of host calls with timed answers. A call is recorded, may fail on
 * request, may show a card, and may schedule a message stamped with its due time. At each frame
 * start the due messages move to the base class's queue, which delivers them in that same frame.
 */
#include "platform/host/desktop_host.h"

#include <algorithm>

#include "platform/host/ad_card.h"
#include "platform/log.h"

namespace platform {

void DesktopHost::invoke(const std::string& method) {
    // Recorded before the failure check, so failed calls are listed too.
    calls_.push_back(method);
    const bool fails = std::find(config_.failing.begin(), config_.failing.end(), method) != config_.failing.end();
    if (fails) {
        log("Host", "call " + method + " (made to fail)");
        throw HostCallError("host call " + method + " failed (simulated)");
    }
    log("Host", "call " + method);
    const double now = Engine::current().clock().unscaledTime;
    Engine& engine = Engine::current();
    if (method == "GameVideo" && config_.cards) {
        const bool watched = config_.videoSeconds >= 0;
        showAdCard(engine, "Video", watched ? "A rewarded video plays here. It counts as watched when this card goes."
                                           : "A rewarded video plays here. This one is not watched to the end.",
                   watched ? config_.videoSeconds : config_.unwatchedVideoSeconds);
    } else if ((method == "ChaPing" || method == "OnPanelCha") && config_.cards) {
        showAdCard(engine, "Advertisement", "An advertisement shows here on the phone.", config_.interstitialSeconds);
    }
    // Independent of the card: with cards off the video still answers. Called at 12.5 with a delay
    // of 1.0, it is due at 13.5.
    if (method == "GameVideo" && config_.videoSeconds >= 0) {
        scheduled_.push_back({now + config_.videoSeconds, {kTarget, "GameVideoCallBack", ""}});
    } else if (method == "BlackGameVideo" && config_.blackAnswer) {
        scheduled_.push_back({now, {kTarget, "IsBlack", *config_.blackAnswer}});
    }
}

void DesktopHost::beginFrame(Engine& engine) {
    const double now = engine.clock().unscaledTime;
    // In the order they were asked for; stable, so that equal due times keep that order.
    std::stable_sort(scheduled_.begin(), scheduled_.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.due < b.due; });
    // The tiny tolerance keeps rounding from holding a message back one more frame.
    auto firstLater = std::find_if(scheduled_.begin(), scheduled_.end(),
                                   [now](const Scheduled& s) { return s.due > now + 1e-9; });
    for (auto it = scheduled_.begin(); it != firstLater; ++it) post(std::move(it->message));
    // Erased before delivery, because an operation that receives a message may call the host and
    // add to this list.
    scheduled_.erase(scheduled_.begin(), firstLater);
    HostBridge::beginFrame(engine);
}

}  // namespace platform
