// Graphics quality presets and the notification of components that depend on them.
#include <algorithm>

#include "platform/log.h"
#include "platform/render.h"

namespace platform {

const std::vector<QualityPreset>& QualitySettings::presets() {
    static const std::vector<QualityPreset> list = {
        {"Very Low", 0, 0.f, 2, 0.3f},
        {"Low", 0, 0.f, 1, 0.4f},
        {"Medium", 0, 20.f, 0, 0.7f},
        {"High", 2, 40.f, 0, 1.0f},
        {"Very High", 4, 70.f, 0, 1.5f},
        {"Ultra", 8, 150.f, 0, 2.0f},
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
