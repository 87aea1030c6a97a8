/*
 * Registers the render components by name and installs applyQualityLevel as the quality applier.
 */
#include "platform/quality_setting.h"
#include "platform/render.h"

namespace platform {

void registerRenderTypes() {
    registerComponent<MeshRenderer>("MeshRenderer");
    registerComponent<LensDirtEffect>("LensDirtEffect");
    setQualityApplier(applyQualityLevel);
}

}  // namespace platform
