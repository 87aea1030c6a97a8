// The stored graphics-quality setting put into effect (installed by registerRenderTypes).
#include <string>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/render.h"

namespace platform {

namespace {
// The lines belong to the player database's setter, whose steps these are.
constexpr const char* kTag = "Database";
constexpr int kLensDirtLevel = 5;
}  // namespace

void applyQualityLevel(int level) {
    if (GameObject* cam = Engine::current().find("Camera")) {
        if (auto* lens = cam->getComponent<LensDirtEffect>()) lens->setOn(level == kLensDirtLevel);
        else log(kTag, "qua lens not found");
    } else {
        log(kTag, "qua cam not found");
    }
    qualitySettings().setLevel(level);
    notifyQualityListeners();
}

}  // namespace platform
