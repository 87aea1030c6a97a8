#include <gtest/gtest.h>

#include <cmath>

#include "platform/math.h"
#include "platform/vehicle/path.h"
#include "platform/vehicle/planner.h"

namespace {

using namespace platform::autopilot;
using platform::kPi;

TEST(Path, ArcsAndStraightsDriveForwardsAndBackwards) {
    Path p({0, 0, 0});
    p.add({1, 10 * kPi / 2, 1, 10});  // quarter circle to the right
    Pose2 e = p.end();
    EXPECT_NEAR(e.x, 10, 1e-4);
    EXPECT_NEAR(e.z, 10, 1e-4);
    EXPECT_NEAR(e.yaw, kPi / 2, 1e-5);
    p.add({0, 5, -1, 0});  // back up 5 m
    EXPECT_NEAR(p.end().x, 5, 1e-4);
    p.add({1, 10 * kPi / 2, -1, 10});  // backing with the wheels turned right turns the nose left
    EXPECT_NEAR(p.end().yaw, 0, 1e-5);
    EXPECT_EQ(p.cusps(), 1);
    EXPECT_NEAR(p.reverseLength(), 5 + 10 * kPi / 2, 1e-4);
    EXPECT_NEAR(p.legEnd(1.f), 10 * kPi / 2, 1e-4) << "the first leg ends where backing starts";
    EXPECT_NEAR(p.legEnd(20.f), p.length(), 1e-4);
}

TEST(Path, DubinsWordsEndAtTheGoalAndTheBestIsPlausible) {
    struct Case {
        Pose2 a, b;
        float radius;
        float shortest;  // known length of the best word, or 0 to check only the ends
    } cases[] = {
        {{0, 0, 0}, {0, 30, 0}, 8, 30},                   // straight ahead
        {{0, 0, 0}, {20, 20, kPi / 2}, 20, 20 * kPi / 2},  // one quarter circle
        {{0, 0, 0}, {0, -5, kPi}, 8, 0},                  // turn round close behind
        {{3, 4, 1}, {-7, 2, -2}, 8, 0},
        {{0, 0, 0}, {0.5f, 0, 0}, 8, 0},                  // sideways shuffle: needs loops
    };
    for (const Case& c : cases) {
        auto paths = dubinsPaths(c.a, c.b, c.radius);
        ASSERT_FALSE(paths.empty());
        float best = 1e9f;
        for (const Path& p : paths) {
            Pose2 e = p.end();
            EXPECT_NEAR(e.x, c.b.x, 0.05f);
            EXPECT_NEAR(e.z, c.b.z, 0.05f);
            EXPECT_NEAR(std::fabs(angleDiff(e.yaw, c.b.yaw)), 0, 0.01f);
            best = std::min(best, p.length());
        }
        if (c.shortest > 0) {
            EXPECT_NEAR(best, c.shortest, 0.05f);
        }
    }
}

TEST(Planner, TakesTheCheapestFreePathEndingOnTheGoal) {
    PlannerSettings s;
    s.radius = 10;
    s.approachLength = 10;
    Pose2 start{0, 0, 0}, goal{0, 60, 0};
    auto free = planPath(start, {goal}, s, {});
    ASSERT_TRUE(free && free->clear);
    EXPECT_NEAR(free->path.length(), 60, 0.1f);
    EXPECT_EQ(free->path.cusps(), 0);

    // A wall across the straight way: the plan goes round it.
    auto wall = [](const Pose2& p, float margin) { return std::fabs(p.x) < 4 + margin && p.z > 25 && p.z < 30; };
    auto around = planPath(start, {goal}, s, wall);
    ASSERT_TRUE(around && around->clear);
    EXPECT_GT(around->path.length(), 60.5f);
    EXPECT_FALSE(pathBlocked(around->path, 0, 0.5f, s.margin, wall));
    EXPECT_NEAR(around->path.end().z, 60, 0.05f);

    // Facing away from a goal close behind, with both headings allowed: it simply backs in.
    auto behind = planPath(start, {{0, -12, 0}, {0, -12, kPi}}, s, {});
    ASSERT_TRUE(behind);
    EXPECT_NEAR(behind->path.length(), 12, 0.1f);
    EXPECT_EQ(behind->path.reverseLength(), behind->path.length());

    auto boxedIn = planPath(start, {goal}, s, [](const Pose2&, float) { return true; });
    ASSERT_TRUE(boxedIn);
    EXPECT_FALSE(boxedIn->clear);
}

}  // namespace

namespace {

TEST(Path, FilletsRoundTheCornersOfAPolyline) {
    auto p = filletPath({{0, -20, 0}, {0, 100, 0}, {120, 100, 0}}, 10);
    Pose2 e = p.end();
    EXPECT_NEAR(e.x, 120, 0.01f);
    EXPECT_NEAR(e.z, 100, 0.01f);
    EXPECT_NEAR(e.yaw, kPi / 2, 1e-4f);
    // A quarter circle of 15 m (the most the pieces allow here) instead of the corner.
    EXPECT_NEAR(p.length(), 240 - 2 * 15 + 15 * kPi / 2, 0.01f);
    EXPECT_EQ(p.segments().size(), 3u);
}

}  // namespace
