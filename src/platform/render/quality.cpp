// Graphics quality presets and the notification of components that depend on them.
#include <algorithm>

#include "platform/log.h"
#include "platform/render.h"

namespace platform {

const std::vector<QualityPreset>& QualitySettings::presets() {
    static const std::vector<QualityPreset> list = {
        // name, AA, shadow metres, mip drop, LOD bias, render scale, filtering, shadow map
        {"Very Low", 0, 0.f, 2, 0.3f, 0.5f, TextureFiltering::Bilinear, 0},
        {"Low", 0, 0.f, 1, 0.4f, 0.75f, TextureFiltering::Bilinear, 0},
        {"Medium", 0, 0.f, 0, 0.7f, 1.f, TextureFiltering::Trilinear, 0},
        {"High", 2, 60.f, 0, 1.0f, 1.f, TextureFiltering::Trilinear, 1024},
        {"Very High", 4, 90.f, 0, 1.5f, 1.f, TextureFiltering::Anisotropic, 2048},
        {"Ultra", 8, 150.f, 0, 2.0f, 1.f, TextureFiltering::Anisotropic, 2048},
    };
    return list;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& p : presets()) out.push_back(p.name);
    return out;
}

void QualitySettings::setLevel(int index) {
    const int last = static_cast<int>(presets().size()) - 1;
    const int applied = std::clamp(index, 0, last);
    if (applied != index)
        logWarning("Render", "quality level " + std::to_string(index) + " is outside 0.." + std::to_string(last) +
                                 "; applying " + std::to_string(applied) + " (" + presets()[applied].name + ")");
    level_ = applied;
}

QualitySettings& qualitySettings() { return Engine::current().ensureService<QualitySettings>(); }

void notifyQualityListeners() {
    // Collected first, as handles: a listener may create, activate or (outside a frame, at once)
    // destroy objects while it runs.
    std::vector<Handle<Component>> listeners;
    for (Component* c : Engine::current().findObjectsOfType<Component>())
        if (dynamic_cast<QualityListener*>(c)) listeners.emplace_back(c);
    for (const auto& h : listeners) {
        Component* c = h.get();
        if (!c || c->isDestroyed()) continue;
        Engine::guarded(c, "qualityChanged", [c] { dynamic_cast<QualityListener*>(c)->qualityChanged(); });
    }
}

}  // namespace platform
