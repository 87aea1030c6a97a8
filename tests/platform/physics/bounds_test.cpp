/*
 * Checks an axis-aligned box stored as centre and half-sizes, with numbers small enough to follow
 * by hand. One test sends points inside, on and outside the box through the closest-point and
 * distance functions and compares the two; the other builds a box from corners, grows it and tests
 * overlap.
 */
#include <gtest/gtest.h>

#include "platform/physics.h"

namespace {

using platform::Bounds;
using platform::Vec3;

TEST(Bounds, ClosestPointClampsEachAxisAndKeepsInsidePoints) {
    const Bounds b({1, 2, 3}, {1, 0.5f, 2});  // x 0..2, y 1.5..2.5, z 1..5
    struct Case {
        Vec3 p, expected;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}},        // the centre
        {{0.5f, 2.4f, 1.1f}, {0.5f, 2.4f, 1.1f}},  // inside
        {{-3, 2, 3}, {0, 2, 3}},       // beyond one face
        {{5, 9, -7}, {2, 2.5f, 1}},    // beyond a corner
        {{2, 1.5f, 5}, {2, 1.5f, 5}},  // on a corner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.closestPoint(c.p), c.expected) << c.p.x << "," << c.p.y << "," << c.p.z;
        // Ties the distance to the closest point: for (-3, 2, 3) the nearest is (0, 2, 3), so both
        // sides are 9.
        EXPECT_FLOAT_EQ(b.sqrDistance(c.p), (c.p - c.expected).sqrLength());
        EXPECT_TRUE(b.contains(b.closestPoint(c.p)));
    }
}

TEST(Bounds, MinMaxEncapsulateAndIntersect) {
    // The x values come in the wrong order, 2 before 0, and the extents must still come out
    // positive.
    Bounds b = Bounds::fromMinMax({2, 0, 0}, {0, 2, 4});
    EXPECT_EQ(b.center, (Vec3{1, 1, 2}));
    EXPECT_EQ(b.extents, (Vec3{1, 1, 2}));
    EXPECT_EQ(b.size(), (Vec3{2, 2, 4}));
    // Only x lies outside, so only the lower x moves, from 0 to -2.
    b.encapsulate(Vec3{-2, 1, 1});
    EXPECT_EQ(b.min(), (Vec3{-2, 0, 0}));
    EXPECT_EQ(b.max(), (Vec3{2, 2, 4}));
    EXPECT_TRUE(b.intersects(Bounds({3, 1, 1}, {1, 1, 1})));    // touching faces
    // This box starts at x 2.5, past the upper x of 2.
    EXPECT_FALSE(b.intersects(Bounds({3.5f, 1, 1}, {1, 1, 1})));
}

}  // namespace
