/*
 * Keeps the frame-rate cap in the store and hands accepted changes to one replaceable applier.
 * Reads and writes share the same check, so a bad stored number reads as 0 and a bad new one is
 * refused before anything is written.
 */
#include "platform/frame_rate_setting.h"

#include <string>
#include <utility>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

namespace platform {
namespace {

constexpr const char* kKey = "FrameRateCap";

FrameRateApplier& applierSlot() {
    static FrameRateApplier applier;
    return applier;
}

bool accepted(int fps) { return fps == 0 || (fps >= kMinFrameRateCap && fps <= kMaxFrameRateCap); }

}  // namespace

int frameRateCapSetting() {
    const int fps = store().getInt(kKey, 0);
    return accepted(fps) ? fps : 0;
}

bool setFrameRateCapSetting(int fps) {
    if (!accepted(fps)) {
        logWarning("Settings", "frame-rate cap " + std::to_string(fps) + " refused: 0 (the display's rate) or " +
                                   std::to_string(kMinFrameRateCap) + " to " + std::to_string(kMaxFrameRateCap) + " frames a second");
        return false;
    }
    store().setInt(kKey, fps);
    // With no applier set the value is still stored; setting one later does not replay it.
    if (const FrameRateApplier& apply = applierSlot()) apply(fps);
    return true;
}

void setFrameRateApplier(FrameRateApplier applier) { applierSlot() = std::move(applier); }

}  // namespace platform
