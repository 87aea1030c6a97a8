#include "platform/render/icons.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace platform {
namespace {

// Signed distances in icon units: the icon spans -1 .. 1 on both axes, y up; negative inside.
struct P {
    float x, y;
};

float len(P p) { return std::hypot(p.x, p.y); }
float circle(P p, P c, float r) { return len({p.x - c.x, p.y - c.y}) - r; }
float ring(P p, P c, float r, float width) { return std::fabs(circle(p, c, r)) - width * 0.5f; }
float segment(P p, P a, P b, float width) {
    const P ab{b.x - a.x, b.y - a.y}, ap{p.x - a.x, p.y - a.y};
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.f, 1.f);
    return len({ap.x - ab.x * t, ap.y - ab.y * t}) - width * 0.5f;
}
float box(P p, P half) {
    const float dx = std::fabs(p.x) - half.x, dy = std::fabs(p.y) - half.y;
    return len({std::max(dx, 0.f), std::max(dy, 0.f)}) + std::min(std::max(dx, dy), 0.f);
}
P rotate(P p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}
float join(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }

float speedDial(P p) {
    // The dial open at the bottom, the needle pointing up and to the right.
    const float dial = std::max(ring(p, {0, -0.1f}, 0.8f, 0.16f), -(p.y + 0.45f));
    const float needle = segment(p, {0, -0.1f}, {0.42f, 0.38f}, 0.14f);
    return join(join(dial, needle), circle(p, {0, -0.1f}, 0.16f));
}

float cog(P p) {
    float d = circle(p, {0, 0}, 0.6f);
    for (int k = 0; k < 8; ++k) {
        const P q = rotate(p, static_cast<float>(k) * kPi / 4);
        d = join(d, box({q.x - 0.72f, q.y}, {0.18f, 0.14f}));
    }
    return cut(d, circle(p, {0, 0}, 0.24f));
}

float clockFace(P p) {
    const float face = ring(p, {0, 0}, 0.8f, 0.16f);
    const float hands = join(segment(p, {0, 0}, {0, 0.52f}, 0.13f), segment(p, {0, 0}, {0.38f, 0}, 0.13f));
    return join(face, hands);
}

float burst(P p) {
    // Eight spikes: the edge runs between an inner and an outer radius with the angle.
    constexpr int kSpikes = 8;
    const float angle = std::atan2(p.y, p.x) + kPi;
    const float phase = std::fmod(angle * kSpikes / (2 * kPi), 1.f);
    const float edge = 0.42f + (0.95f - 0.42f) * (1 - std::fabs(phase * 2 - 1));
    return (len(p) - edge) * 0.6f;  // a distance only roughly: the edge is softened the same way all round
}

float pearlShape(P p) { return cut(circle(p, {0, 0}, 0.78f), ring(p, {-0.28f, 0.28f}, 0.2f, 0.1f)); }

float coin(P p) {
    const float rim = ring(p, {0, 0}, 0.8f, 0.14f);
    const float face = cut(circle(p, {0, 0}, 0.56f), segment(p, {0, -0.3f}, {0, 0.3f}, 0.16f));
    return join(rim, face);
}

float tick(P p) { return join(segment(p, {-0.62f, 0.02f}, {-0.2f, -0.45f}, 0.3f), segment(p, {-0.2f, -0.45f}, {0.65f, 0.5f}, 0.3f)); }

// A thin square outline with rounded corners along the edge of the square, hollow inside: the
// frame round a chosen swatch, one element instead of four edge strips.
float frame(P p) { return std::fabs(box(p, {0.75f, 0.75f}) - 0.18f) - 0.05f; }

struct Icon {
    std::string_view name;
    float (*shape)(P);
};

const Icon kIcons[] = {{"speed", speedDial}, {"gear", cog}, {"time", clockFace}, {"lives", burst}, {"pearl", pearlShape}, {"gold", coin}, {"tick", tick}, {"frame", frame}};

const Icon* find(std::string_view name) {
    for (const Icon& i : kIcons)
        if (i.name == name) return &i;
    return nullptr;
}

}  // namespace

bool isIcon(std::string_view name) { return find(name) != nullptr; }

const std::vector<std::string_view>& iconNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Icon& i : kIcons) out.push_back(i.name);
        return out;
    }();
    return names;
}

std::optional<IconMask> iconMask(std::string_view name, int pixels) {
    const Icon* icon = find(name);
    if (!icon) return std::nullopt;
    IconMask m;
    m.size = std::max(1, pixels);
    m.coverage.resize(static_cast<size_t>(m.size) * static_cast<size_t>(m.size));
    const float unitsPerPixel = 2.f / static_cast<float>(m.size);
    for (int y = 0; y < m.size; ++y)
        for (int x = 0; x < m.size; ++x) {
            const P p{(static_cast<float>(x) + 0.5f) * unitsPerPixel - 1.f, 1.f - (static_cast<float>(y) + 0.5f) * unitsPerPixel};
            // Half a pixel of soft edge either side of the outline.
            const float cover = std::clamp(0.5f - icon->shape(p) / unitsPerPixel, 0.f, 1.f);
            m.coverage[static_cast<size_t>(y) * static_cast<size_t>(m.size) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::lround(cover * 255.f));
        }
    return m;
}

}  // namespace platform
