/*
 * Covers what advances with the engine's frames: physics steps, delayed calls, routines and the
 * local clock, and also date parsing, random numbers and the opening of web addresses. Tests drive
 * an engine by hand with frame, runFrames or runSeconds, so results depend on the simulated time
 * and not on how fast the machine is. Free functions such as rng() and app() act on the engine the
 * test has created.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "recorder.h"

using namespace platform;

namespace {

struct StepCase {
    float frameDt;
    int frames;
    std::vector<int> steps;  ///< physics steps per frame
};

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedSteps, AccumulatorGivesTheseStepCounts) {
    Engine engine;
    auto* c = engine.createObject("C").addComponent<coretest::Counter>();
    const auto& p = GetParam();
    std::vector<int> got;
    for (int i = 0; i < p.frames; ++i) {
        // The counter only grows, so the difference across one frame is the number of steps that
        // frame ran.
        int before = c->fixedUpdates;
        engine.frame(p.frameDt);
        got.push_back(c->fixedUpdates - before);
    }
    EXPECT_EQ(got, p.steps);
}

// A step lasts 0.02 s and the remainder carries over. Frames of 0.05 s run 2 steps and leave 0.01,
// then 0.06 is available and gives 3, hence 2, 3, 2, 3. A frame of 0.25 s is cut to 0.1 s like the
// longer hitch, which gives 5.
INSTANTIATE_TEST_SUITE_P(Frames, FixedSteps,
                         ::testing::Values(StepCase{0.02f, 3, {1, 1, 1}}, StepCase{0.05f, 4, {2, 3, 2, 3}},
                                           StepCase{0.01f, 4, {0, 1, 0, 1}},
                                           // a 2 s hitch counts as maximumDeltaTime (0.1 s), and the next
                                           // frame is a normal one again
                                           StepCase{2.0f, 2, {5, 5}}, StepCase{0.25f, 2, {5, 5}}));

TEST(Timing, TimeScaleZeroFreezesGameTimeDelayedCallsAndPhysicsSteps) {
    Engine engine;
    auto* c = engine.createObject("C").addComponent<coretest::Counter>();
    int fired = 0;
    c->invoke([&] { ++fired; }, 1.0f);
    // Uses up half of the one-second delay before the freeze.
    engine.runSeconds(0.5f);
    Time::setTimeScale(0);
    int steps = c->fixedUpdates;
    engine.runSeconds(5.f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(c->fixedUpdates, steps);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-3);
    EXPECT_GT(Time::unscaledTime(), 5.f);
    Time::setTimeScale(1);
    // The call has been waiting for 0.5 s of game time, so this brings it to 1.05 s; the extra
    // 0.05 keeps rounding from deciding the result.
    engine.runSeconds(0.55f);
    EXPECT_EQ(fired, 1);
}

TEST(Timing, RepeatingCallsAndCancelByNameDieWithTheirComponent) {
    coretest::registerTestTypes();
    Engine engine;
    GameObject& o = engine.createObject("O");
    auto* r = o.addComponent<coretest::Recorder>();
    // Due at 0.1, 0.2, 0.3, 0.4 and 0.5 s, which makes five calls within 0.55 s. The method is
    // found by the name Recorder registers for it.
    r->invokeRepeating("Bump", 0.1f, 0.1f);
    engine.runSeconds(0.55f);
    EXPECT_EQ(r->counter, 5);
    EXPECT_TRUE(r->isInvoking("Bump"));
    r->cancelInvoke("Bump");
    EXPECT_FALSE(r->isInvoking());
    int later = 0;
    r->invoke([&] { ++later; }, 0.1f);
    // Destroyed before the 0.1 s are up, so the pending call has to be dropped along with its
    // component.
    engine.destroy(o);
    engine.runSeconds(0.5f);
    EXPECT_EQ(later, 0);
}

// Notes each point its routines reach, so a test can tell from the last entry which wait is
// holding them.
struct Walker : Component {
    std::vector<std::string> steps;
    bool flag = false;
    Routine Child() {
        steps.push_back("child-start");
        co_await waitSeconds(0.5f);
        steps.push_back("child-end");
    }
    Routine Walk() {
        steps.push_back("begin");
        co_await nextFrame();
        steps.push_back("frame");
        co_await waitSeconds(1.f);
        steps.push_back("second");
        co_await waitUntil([this] { return flag; });
        steps.push_back("flag");
        co_await Child();
        steps.push_back("end");
    }
};

TEST(Routines, WaitOnFramesSecondsConditionsAndChildRoutines) {
    Engine engine;
    auto* w = engine.createObject("W").addComponent<Walker>();
    w->startRoutine(w->Walk());
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"})) << "runs to its first wait at once";
    engine.frame(1 / 60.f);
    EXPECT_EQ(w->steps.back(), "frame");
    // The one-second wait began in the frame that noted "frame": 0.9 s is not enough, and the next
    // 0.2 s pass it.
    engine.runSeconds(0.9f);
    EXPECT_EQ(w->steps.back(), "frame");
    engine.runSeconds(0.2f);
    EXPECT_EQ(w->steps.back(), "second");
    engine.runSeconds(1.f);
    EXPECT_EQ(w->steps.back(), "second");
    w->flag = true;
    engine.frame(1 / 60.f);
    // The frame that finds the flag set runs on into the child up to the child's own first wait.
    EXPECT_EQ(w->steps.back(), "child-start");
    engine.runSeconds(0.6f);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin", "frame", "second", "flag", "child-start", "child-end", "end"}));
}

TEST(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
    Engine engine;
    GameObject& o = engine.createObject("W");
    auto* w = o.addComponent<Walker>();
    w->startRoutine(w->Walk());
    // Deactivating ends the routine for good; switching the object on again does not resume it, so
    // only "begin" is ever noted.
    o.setActive(false);
    o.setActive(true);
    engine.runSeconds(2.f);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));
    w->startRoutine(w->Walk());
    engine.destroy(o);
    engine.runSeconds(2.f);  // no crash, no resumption of a dead frame
}

TEST(LocalTime, TicksRoundTripAndAFixedClockRunsWithFrames) {
    DateTime d;
    ASSERT_TRUE(parseIsoDateTime("2026-12-22T09:30:00", d));
    int64_t t = ticksFromDate(d);
    EXPECT_EQ(t, 639335286000000000LL);  // 2026-12-22 09:30 in 100 ns ticks since 0001-01-01
    DateTime back = dateFromTicks(t);
    EXPECT_EQ(back.year, 2026);
    EXPECT_EQ(back.month, 12);
    EXPECT_EQ(back.day, 22);
    EXPECT_EQ(back.hour, 9);
    EXPECT_EQ(ticksFromDate({1, 1, 1, 0, 0, 0}), 0);
    // 2024 is a leap year, so February 29 lies between the two dates.
    EXPECT_EQ(dayNumber(ticksFromDate({2024, 3, 1})) - dayNumber(ticksFromDate({2024, 2, 28})), 2) << "leap day";
    // Covers impossible dates, wrong digit counts, signs, spaces and a zone suffix. February 29 is
    // refused for 2026 but accepted below for 2024.
    for (const char* malformed : {"2026-13-01", "yesterday", "2026-02-31T-1:-1:-1", "2026-02-29", "2026-04-31",
                                  "2026-1-01", "+2026-01-01", "2026-01-01T 9:30", "2026-01-01T09:30:0", "2026-01-01T24:00",
                                  "2026-01-01T09:30:00Z", "0000-01-01", ""})
        EXPECT_FALSE(parseIsoDateTime(malformed, d)) << malformed;
    for (const char* fine : {"2024-02-29", "2026-12-22", "2026-12-22T09:30", "0001-01-01T00:00:00", "9999-12-31T23:59:59"})
        EXPECT_TRUE(parseIsoDateTime(fine, d)) << fine;

    Engine engine;
    engine.localClock().setFixed(t);
    engine.runFrames(60);
    // The ticks are subtracted as integers first: at about 6.4e17 they are beyond what a double
    // holds exactly, while the difference is small.
    EXPECT_NEAR(static_cast<double>(engine.localClock().nowTicks() - t) / kTicksPerSecond, 1.0, 1e-6);
}

TEST(RandomNumbers, SeededGeneratorRepeatsAndStaysInRange) {
    Engine engine;
    engine.random().seed(7);
    std::vector<int> a;
    for (int i = 0; i < 20; ++i) a.push_back(rng().range(0, 4));
    engine.random().seed(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rng().range(0, 4), a[i]);
    for (int i = 0; i < 1000; ++i) {
        int n = rng().range(2, 5);
        // The integer range leaves out its upper bound, giving 2, 3 or 4, while the float check
        // allows both ends. An empty integer range returns its lower bound.
        EXPECT_TRUE(n >= 2 && n < 5);
        float f = rng().range(-1.f, 1.f);
        EXPECT_TRUE(f >= -1.f && f <= 1.f);
    }
    EXPECT_EQ(rng().range(3, 3), 3);
}

TEST(Application, OpensOnlyWebAddresses) {
    Engine engine;
    LogCapture logs;
    EXPECT_TRUE(app().openURL("https://example.org/page"));
    EXPECT_EQ(app().lastOpenedURL(), "https://example.org/page");
    EXPECT_FALSE(app().openURL("file:///etc/passwd"));
    EXPECT_FALSE(app().openURL("javascript:alert(1)"));
    // A refused address must not replace the last one that was opened.
    EXPECT_EQ(app().lastOpenedURL(), "https://example.org/page");
    EXPECT_EQ(app().version(), BUSGAME_VERSION);
}

}  // namespace
