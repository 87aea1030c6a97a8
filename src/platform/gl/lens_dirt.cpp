// The lens-dirt effect: faint soft smudges over the 3D view, as light catches a dirty lens.
#include <cstdint>

#include "platform/camera.h"
#include "platform/gl/ui_pass.h"
#include "platform/render.h"

namespace platform::gl {

void addLensDirt(const Engine& engine, Vec2 screen, std::vector<UiQuad>& out) {
    const Camera* camera = activeCamera(engine);
    const LensDirtEffect* dirt = camera ? camera->getComponent<LensDirtEffect>() : nullptr;
    if (!dirt || !dirt->isActiveAndOn() || dirt->intensity <= 0) return;
    const float intensity = clamp01(dirt->intensity);
    const Rect spot{{static_cast<float>(GlyphAtlas::kSpotX), 0},
                    {static_cast<float>(GlyphAtlas::kSpotX + GlyphAtlas::kSpotSize), static_cast<float>(GlyphAtlas::kSpotSize)}};
    // The same smudges every frame: a fixed pattern from a small generator.
    uint32_t state = 0x2545f491u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 14; ++i) {
        const Vec2 centre{next() * screen.x, next() * screen.y};
        const float radius = (0.05f + 0.2f * next()) * screen.y;
        const float alpha = (0.04f + 0.08f * next()) * intensity;
        out.push_back({{centre - Vec2{radius, radius}, centre + Vec2{radius, radius}}, spot, {1.f, 0.96f, 0.88f, alpha}});
    }
}

}  // namespace platform::gl
