/*
 * Feeds sets of touching pairs into the tracker step by step and compares which pairs it reports
 * as begun and ended. A step means marking every touching pair and then closing the step; the
 * tracker remembers pairs between steps, so each expectation depends on the ones before it.
 */
#include <gtest/gtest.h>

#include "platform/physics/pair_tracker.h"

namespace {

using platform::physics_detail::PairTracker;
using Keys = std::vector<PairTracker::Key>;

/// Runs one step in which `touching` touch; returns began and ended.
std::pair<Keys, Keys> step(PairTracker& t, const Keys& touching) {
    for (auto k : touching) t.mark(k);
    Keys began, ended;
    t.endStep(began, ended);
    return {began, ended};
}

TEST(PairTracker, BeginsPersistsAndEndsInKeyOrder) {
    PairTracker t;
    // c is built as (4, 1), so it sorts after a and b by its first number; swapped to (1, 4) it
    // would still be last.
    auto a = PairTracker::ordered(1, 2), b = PairTracker::ordered(1, 3), c = PairTracker::ordered(4, 1);
    EXPECT_EQ(step(t, {c, a, a}), (std::pair<Keys, Keys>{{a, c}, {}})) << "sorted, duplicates merged";
    EXPECT_TRUE(t.touchedBefore(a));
    // a touched in both steps and is reported in neither list; c was not marked and ends at once,
    // as the default has no grace.
    EXPECT_EQ(step(t, {a, b}), (std::pair<Keys, Keys>{{b}, {c}}));
    EXPECT_EQ(t.touching(), (Keys{a, b}));
    EXPECT_EQ(PairTracker::unordered(7, 3), PairTracker::unordered(3, 7));
    EXPECT_EQ(t.removeId(2), (Keys{a}));
    EXPECT_EQ(step(t, {a, b}), (std::pair<Keys, Keys>{{a}, {}})) << "a removed pair begins afresh";
}

TEST(PairTracker, GraceStepsBridgeShortGapsOnly) {
    // A grace of 2 bridges up to two missed steps; the third in a row ends the pair.
    PairTracker t(2);
    auto k = PairTracker::unordered(1, 2);
    EXPECT_EQ(step(t, {k}).first, Keys{k});
    step(t, {});  // one step without contact
    EXPECT_TRUE(t.touchedBefore(k));
    EXPECT_TRUE(step(t, {k}).first.empty()) << "a one-step gap does not begin again";
    step(t, {});
    step(t, {});
    auto ended = step(t, {});
    EXPECT_EQ(ended.second, Keys{k}) << "ends once the grace has run out";
    EXPECT_EQ(step(t, {k}).first, Keys{k});
}

}  // namespace
