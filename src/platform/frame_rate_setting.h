#pragma once
// The player's frame-rate cap meets the window here, as the quality setting meets the renderer:
// the setting is kept in the store under "FrameRateCap" (0: paced to the display; 30 or 60 save a
// phone's battery), the window puts it into effect when it opens and whenever it is set. A program
// without a window only stores it.
#include <functional>

namespace platform {

/// Caps accepted besides 0 (the display's rate), in frames a second.
constexpr int kMinFrameRateCap = 10;
constexpr int kMaxFrameRateCap = 240;

/// The stored cap; 0 when none is stored or the stored one is outside what is accepted.
int frameRateCapSetting();

/// Stores `fps` and puts it into effect. A cap that is not 0 and not within
/// [kMinFrameRateCap, kMaxFrameRateCap] is refused with a log line and changes nothing.
bool setFrameRateCapSetting(int fps);

/// Puts a cap into effect in the current engine (installed by the window).
using FrameRateApplier = std::function<void(int fps)>;
void setFrameRateApplier(FrameRateApplier applier);

}  // namespace platform
