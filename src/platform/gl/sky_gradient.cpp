#include "platform/gl/sky_gradient.h"

#include <algorithm>
#include <cmath>

namespace platform::gl {
namespace {

Color mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.f}; }

float difference(Color a, Color b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

/// Refines the grid where the sky's colour bends: a cell whose blend strays from the sky at any of
/// a few points inside is split in four, down to a pixel. The sky bends most along the
/// horizon, so that is where the cells are small.
class GridBuilder {
public:
    GridBuilder(const Mat4& viewProjection, int width, int height, const Lighting& light)
        : width_(static_cast<float>(width)), height_(static_cast<float>(height)), light_(light) {
        // The view's direction through a point of the screen, from the near plane to the far plane:
        // linear across the screen (before it is made unit length), as the 3D pass's sky shader
        // interpolates it, so it is worked out at three corners.
        const Mat4 inverse = viewProjection.inverse();
        const auto through = [&](float x, float y) {
            const auto point = [&](float z) {
                float h[4];
                inverse.transform({x, y, z}, h);
                return Vec3{h[0] / h[3], h[1] / h[3], h[2] / h[3]};
            };
            return point(1.f) - point(-1.f);
        };
        origin_ = through(-1.f, -1.f);
        alongX_ = through(1.f, -1.f) - origin_;
        alongY_ = through(-1.f, 1.f) - origin_;
    }

    std::vector<ShadedQuad> build() {
        constexpr int kStart = 8;  // cells a side to begin with, refined where needed
        for (int j = 0; j < kStart; ++j)
            for (int i = 0; i < kStart; ++i) {
                const float x0 = width_ * static_cast<float>(i) / kStart, x1 = width_ * static_cast<float>(i + 1) / kStart;
                const float y0 = height_ * static_cast<float>(j) / kStart, y1 = height_ * static_cast<float>(j + 1) / kStart;
                cell({{x0, y0}, {x1, y1}}, at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1));
            }
        return std::move(quads_);
    }

private:
    Color at(float x, float y) const { return skyColour(origin_ + alongX_ * (x / width_) + alongY_ * (y / height_), light_); }

    /// What the two triangles of a quad (lower-left, lower-right, upper-right and lower-left,
    /// upper-right, upper-left) give at the fractions (u, v) of it.
    static Color blend(const ShadedQuad& q, float u, float v) {
        const auto sum = [](Color a, float wa, Color b, float wb, Color c, float wc) {
            return Color{a.r * wa + b.r * wb + c.r * wc, a.g * wa + b.g * wb + c.g * wc, a.b * wa + b.b * wb + c.b * wc, 1.f};
        };
        if (v <= u) return sum(q.lowLeft, 1 - u, q.lowRight, u - v, q.highRight, v);
        return sum(q.lowLeft, 1 - v, q.highRight, u, q.highLeft, v - u);
    }

    void cell(Rect r, Color ll, Color lr, Color hr, Color hl) {
        const ShadedQuad q{r, ll, lr, hr, hl};
        constexpr float kTolerance = 1.25f / 255.f;
        constexpr float kSmallest = 1.f;  // pixels
        if (r.width() > kSmallest || r.height() > kSmallest) {
            static constexpr float kProbes[][2] = {{0.5f, 0.5f}, {0.5f, 0.f},    {1.f, 0.5f},    {0.5f, 1.f},    {0.f, 0.5f},
                                                   {0.25f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}, {0.75f, 0.25f}};
            for (const auto& [u, v] : kProbes) {
                if (difference(blend(q, u, v), at(r.min.x + u * r.width(), r.min.y + v * r.height())) <= kTolerance) continue;
                const Vec2 c = r.center();
                const Color bottom = at(c.x, r.min.y), right = at(r.max.x, c.y), top = at(c.x, r.max.y), left = at(r.min.x, c.y);
                const Color middle = at(c.x, c.y);
                cell({r.min, c}, ll, bottom, middle, left);
                cell({{c.x, r.min.y}, {r.max.x, c.y}}, bottom, lr, right, middle);
                cell({c, r.max}, middle, right, hr, top);
                cell({{r.min.x, c.y}, {c.x, r.max.y}}, left, middle, top, hl);
                return;
            }
        }
        quads_.push_back(q);
    }

    float width_, height_;
    const Lighting& light_;
    Vec3 origin_, alongX_, alongY_;
    std::vector<ShadedQuad> quads_;
};

}  // namespace

Color skyColour(Vec3 direction, const Lighting& light) {
    const float y = direction.normalized().y;
    return y >= 0.f ? mix(light.horizon, light.zenith, std::pow(y, 0.6f))
                    : mix(light.horizon, light.groundAmbient, std::min(1.f, -y * 4.f));
}

std::vector<ShadedQuad> skyGrid(const Mat4& viewProjection, int width, int height, const Lighting& light) {
    if (width <= 0 || height <= 0) return {};
    return GridBuilder(viewProjection, width, height, light).build();
}

}  // namespace platform::gl
