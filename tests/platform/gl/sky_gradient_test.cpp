// A sky-only camera's gradient drawn as a grid of shaded quads: every pixel within a few levels
// of the sky's colour worked out for that pixel alone, whatever the camera's pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/gl/sky_gradient.h"

using namespace platform;
using platform::gl::ShadedQuad;

namespace {

/// The colour a rasteriser gives the centre of pixel (px, py) of `q`: its two triangles
/// (lower-left, lower-right, upper-right) and (lower-left, upper-right, upper-left), blended
/// across each.
Color shade(const ShadedQuad& q, float px, float py) {
    const float u = (px - q.screen.min.x) / q.screen.width(), v = (py - q.screen.min.y) / q.screen.height();
    const auto blend = [](Color a, float wa, Color b, float wb, Color c, float wc) {
        return Color{a.r * wa + b.r * wb + c.r * wc, a.g * wa + b.g * wb + c.g * wc, a.b * wa + b.b * wb + c.b * wc, 1};
    };
    // Below the diagonal from lower-left to upper-right: the first triangle.
    if (v <= u) return blend(q.lowLeft, 1 - u, q.lowRight, u - v, q.highRight, v);
    return blend(q.lowLeft, 1 - v, q.highRight, u, q.highLeft, v - u);
}

Color exact(const Mat4& inverse, float ndcX, float ndcY, const gl::Lighting& light) {
    const auto point = [&](float z) {
        float h[4];
        inverse.transform({ndcX, ndcY, z}, h);
        return Vec3{h[0] / h[3], h[1] / h[3], h[2] / h[3]};
    };
    return gl::skyColour(point(1.f) - point(-1.f), light);
}

}  // namespace

TEST(SkyGradient, EveryPixelIsWithinAFewLevelsOfItsOwnSkyColour) {
    const gl::Lighting light;
    struct Pose {
        const char* name;
        Vec3 target, up;
    };
    // From the eye at the origin.
    const Pose poses[] = {
        {"level", {0, 0, 1}, {0, 1, 0}},
        {"looking up", {0, 0.6f, 1}, {0, 1, 0}},
        {"looking down", {0, -0.35f, 1}, {0, 1, 0}},
        {"rolled", {0, 0.05f, 1}, {0.4f, 1, 0}},
        {"straight up", {0, 1, 0.01f}, {0, 0, 1}},
    };
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{160, 120}, std::pair{720, 1280}}) {
        for (const Pose& pose : poses) {
            const float aspect = static_cast<float>(width) / static_cast<float>(height);
            const Mat4 viewProjection = Mat4::perspective(60.f, aspect, 0.3f, 1000.f) * Mat4::lookAt({0, 0, 0}, pose.target, pose.up);
            const Mat4 inverse = viewProjection.inverse();
            const std::vector<ShadedQuad> grid = gl::skyGrid(viewProjection, width, height, light);
            ASSERT_FALSE(grid.empty());
            EXPECT_EQ(grid.front().screen.min, (Vec2{0, 0})) << pose.name;
            float worst = 0, sum = 0;
            int pixels = 0;
            // Every pixel of the small screen, one pixel in three (in each direction) of the large.
            const int step = width * height > 200'000 ? 3 : 1;
            double area = 0;
            for (const ShadedQuad& q : grid) {
                area += static_cast<double>(q.screen.width()) * q.screen.height();
                // Pixel centres inside the quad.
                for (float py = std::ceil(q.screen.min.y - 0.5f) + 0.5f; py < q.screen.max.y; py += 1.f)
                    for (float px = std::ceil(q.screen.min.x - 0.5f) + 0.5f; px < q.screen.max.x; px += 1.f) {
                        if ((static_cast<int>(px) % step) != 0 || (static_cast<int>(py) % step) != 0) continue;
                        const Color got = shade(q, px, py);
                        const Color want = exact(inverse, px / static_cast<float>(width) * 2 - 1, py / static_cast<float>(height) * 2 - 1, light);
                        const float error = std::max({std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
                        worst = std::max(worst, error);
                        sum += error;
                        ++pixels;
                    }
            }
            EXPECT_EQ(area, static_cast<double>(width) * height) << pose.name << ": the quads cover the screen once";
            EXPECT_EQ(pixels, ((width + step - 1) / step) * ((height + step - 1) / step)) << pose.name;
            EXPECT_LT(grid.size(), 5000u) << pose.name << " at " << width << "x" << height;
            EXPECT_LE(worst * 255, 3.f) << pose.name << " at " << width << "x" << height;
            EXPECT_LE(sum / static_cast<float>(pixels) * 255, 0.4f) << pose.name << " at " << width << "x" << height;
        }
    }
}

TEST(SkyGradient, ColoursRunFromTheGroundThroughTheHorizonToTheZenith) {
    const gl::Lighting light;
    const auto near = [](Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 1e-4f; };
    EXPECT_TRUE(near(gl::skyColour({0, 5, 0}, light), light.zenith));
    EXPECT_TRUE(near(gl::skyColour({3, 0, 4}, light), light.horizon));
    EXPECT_TRUE(near(gl::skyColour({0, -1, 1}, light), light.groundAmbient)) << "a quarter below the horizon and lower";
    // Halfway up in height is more than halfway to the zenith's colour (the sky deepens fast).
    const Color half = gl::skyColour({std::sqrt(3.f), 1, 0}, light);
    EXPECT_GT((light.horizon.r - half.r) / (light.horizon.r - light.zenith.r), 0.6f);
}
