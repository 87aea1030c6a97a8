#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/frame_pacer.h"

using platform::sdl::FramePacer;

namespace {

constexpr double kPeriod = 1.0 / 60.0;

/// A game loop on a simulated clock: each frame works `work` seconds, then presents. A present
/// that waits for the display ends on the next refresh (multiples of the period).
struct Loop {
    FramePacer pacer{kPeriod};
    double now = 0;
    double lastPresent = 0;

    /// Runs one frame; returns the seconds since the previous present ended.
    double frame(double work, bool displayWaits) {
        now += work;
        const double begin = now;
        if (displayWaits) now = std::ceil(now / kPeriod + 1e-9) * kPeriod;
        else now += 0.0001;
        const double interval = now - lastPresent;
        lastPresent = now;
        now += pacer.afterPresent(begin, now);
        return interval;
    }
};

TEST(FramePacer, LeavesPresentsThatWaitForTheDisplayAlone) {
    Loop loop;
    for (int i = 0; i < 200; ++i) {
        double before = loop.now;
        loop.frame(0.004, true);
        EXPECT_NEAR(loop.now, std::ceil((before + 0.004) / kPeriod + 1e-9) * kPeriod, 1e-9) << "no extra wait in frame " << i;
    }
    EXPECT_FALSE(loop.pacer.pacing());
}

TEST(FramePacer, KeepsTheDisplaysRateWherePresentsDoNotWait) {
    Loop loop;
    for (int i = 0; i < 40; ++i) loop.frame(0.001, false);
    ASSERT_TRUE(loop.pacer.pacing());
    for (int i = 0; i < 100; ++i) EXPECT_NEAR(loop.frame(0.001, false), kPeriod, 1e-6);

    // After a slow frame the next one starts at once, and the rate goes on from there: no burst of
    // quick frames to catch up.
    loop.frame(0.05, false);
    EXPECT_EQ(loop.now, loop.lastPresent);
    loop.frame(0.001, false);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(loop.frame(0.001, false), kPeriod, 1e-6);
}

TEST(FramePacer, StopsWhenTheDisplayPacesAgain) {
    Loop loop;
    for (int i = 0; i < 40; ++i) loop.frame(0.001, false);
    ASSERT_TRUE(loop.pacer.pacing());
    for (int i = 0; i < 70; ++i) loop.frame(0.001, true);  // e.g. the window was restored
    EXPECT_FALSE(loop.pacer.pacing());
}

}  // namespace
