// Frame pacing for presents that do not wait for the display.
#include "platform/sdl/frame_pacer.h"

#include <algorithm>

namespace platform::sdl {

double FramePacer::afterPresent(double presentBegin, double presentEnd) {
    if (samples_ == 0) sampleStart_ = presentEnd;
    presentTime_ += presentEnd - presentBegin;
    if (++samples_ > kSample) {
        if (!pacing_) {
            // Presents that wait for the display come about a period apart; far quicker ones do not wait.
            pacing_ = (presentEnd - sampleStart_) / kSample < 0.5 * period_;
            frameStart_ = presentEnd;
        } else {
            // While we pace, a present that waits for the display spends a good part of a period in
            // the wait: the display paces again (a window restored, vsync back) and we stop.
            pacing_ = presentTime_ / kSample < 0.25 * period_;
        }
        samples_ = 0;
        presentTime_ = 0;
    }
    if (!pacing_) return 0;
    // Frames start a period apart; after a slow frame the next starts at once, without catching up.
    const double start = frameStart_ + period_;
    frameStart_ = std::max(start, presentEnd);
    return std::max(0.0, start - presentEnd);
}

}  // namespace platform::sdl
