#include <gtest/gtest.h>

#include "platform/physics.h"

namespace {

using namespace platform;

TEST(Strip, TwoVerticesPerPointAcrossTheDirectionAndTwoTrianglesPerPiece) {
    std::vector<Vec3> v;
    std::vector<int> t;
    makeStrip({{0, 0, 0}, {0, 0, 10}, {10, 0, 20}}, 4.f, v, t);
    ASSERT_EQ(v.size(), 6u);
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(v[0], (Vec3{-2, 0, 0}));  // left of the direction of travel (+Z)
    EXPECT_EQ(v[1], (Vec3{2, 0, 0}));
    for (int i : t) EXPECT_LT(i, 6);
    // The middle point's side follows the average direction, so the width stays 4 across it.
    EXPECT_NEAR(distance(v[2], v[3]), 4.f, 1e-5f);
    EXPECT_NEAR(v[2].x + v[3].x, 0.f, 1e-5f);

    makeStrip({{0, 0, 0}}, 4.f, v, t);
    EXPECT_TRUE(v.empty() && t.empty());
}

}  // namespace
