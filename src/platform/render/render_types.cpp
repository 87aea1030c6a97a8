#include "platform/render.h"

namespace platform {

void registerRenderTypes() {
    registerComponent<MeshRenderer>("MeshRenderer");
    registerComponent<LensDirtEffect>("LensDirtEffect");
}

}  // namespace platform
