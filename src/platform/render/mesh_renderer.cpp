#include "platform/render.h"

namespace platform {

void MeshRenderer::setMaterial(const Material& m) {
    if (materials.empty()) materials.push_back(m);
    else materials.front() = m;
}

}  // namespace platform
