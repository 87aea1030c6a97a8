#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/frame_pacer.h"

using platform::sdl::FramePacer;

namespace {

constexpr double kPeriod = 1.0 / 60.0;

/// A game loop on a simulated clock: each frame works `work` seconds, then presents for `present`
/// seconds. A present that waits for the display ends on the next refresh (multiples of the period).
struct Loop {
    FramePacer pacer{kPeriod};
    double now = 0;
    double lastPresent = 0;

    /// Runs one frame; returns the seconds since the previous present ended.
    double frame(double work, bool displayWaits, double present = 0.0001) {
        now += work;
        if (displayWaits) now = std::ceil(now / kPeriod + 1e-9) * kPeriod;
        else now += present;
        const double interval = now - lastPresent;
        lastPresent = now;
        now += pacer.afterPresent(now);
        return interval;
    }
    /// Frames per second over `n` frames.
    double rate(int n, double work, bool displayWaits, double present = 0.0001) {
        const double from = lastPresent;
        for (int i = 0; i < n; ++i) frame(work, displayWaits, present);
        return n / (lastPresent - from);
    }
};

TEST(FramePacer, PresentsThatWaitForTheDisplayGetNoExtraWaitAndMissNoRefresh) {
    Loop loop;
    for (int i = 0; i < 200; ++i) {
        const double before = loop.now;
        loop.frame(0.004, true);
        EXPECT_NEAR(loop.now, std::ceil((before + 0.004) / kPeriod + 1e-9) * kPeriod, 1e-9) << "frame " << i;
    }
}

TEST(FramePacer, KeepsTheDisplaysRateWhereverPresentsDoNotWait) {
    // Quick presents (no vsync) and slow ones (the software renderer copying the frame): both at
    // the display's rate, not as fast as the machine goes.
    for (double present : {0.0001, 0.006}) {
        Loop loop;
        loop.rate(10, 0.001, false, present);
        EXPECT_NEAR(loop.rate(300, 0.001, false, present), 60.0, 0.5) << "presents of " << present << " s";
    }
}

TEST(FramePacer, ASlowFrameIsNotFollowedByABurstOfQuickOnes) {
    Loop loop;
    loop.rate(20, 0.001, false);
    loop.frame(0.05, false);
    EXPECT_EQ(loop.now, loop.lastPresent) << "the next frame starts at once";
    loop.frame(0.001, false);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(loop.frame(0.001, false), kPeriod * 0.995, 1e-6);
}

TEST(FramePacer, TheCapLowersTheRateButNeverRaisesItAboveTheDisplays) {
    struct Case {
        int cap;
        double fps;
    };
    for (const Case& c : {Case{30, 30}, Case{60, 60}, Case{144, 60}, Case{0, 60}}) {
        Loop loop;
        loop.pacer.setCap(c.cap);
        loop.rate(10, 0.001, false);
        EXPECT_NEAR(loop.rate(120, 0.001, false), c.fps, c.fps * 0.01) << "cap " << c.cap;
        // With a display that waits, a 30 fps cap takes every other refresh.
        if (c.cap == 30) {
            EXPECT_NEAR(loop.rate(120, 0.001, true), 30.0, 0.5);
        }
    }
}

}  // namespace
