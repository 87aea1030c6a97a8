// Frame pacing.
#include "platform/sdl/frame_pacer.h"

#include <algorithm>

namespace platform::sdl {

void FramePacer::setCap(int fps) { period_ = fps > 0 ? std::max(display_, 1.0 / fps) : display_; }

double FramePacer::afterPresent(double presentEnd) {
    if (!started_) {
        started_ = true;
        frameStart_ = presentEnd;
        return 0;
    }
    // With 60 Hz the step is 16.58 ms: a present ending 5 ms after frameStart_ waits 11.58 ms; one
    // ending 20 ms after waits nothing and restarts the schedule.
    const double start = frameStart_ + period_ * kEarly;
    frameStart_ = std::max(start, presentEnd);
    return std::max(0.0, start - presentEnd);
}

}  // namespace platform::sdl
