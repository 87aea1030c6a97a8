#pragma once
// The light of the world: one sun and the sky's light around it.
#include "platform/math.h"

namespace platform::gl {

struct Lighting {
    Vec3 sunDirection = Vec3{0.35f, -1.f, 0.45f}.normalized();  ///< the way the sunlight travels
    Color sun{1.0f, 0.95f, 0.85f, 1};         ///< sunlight on a face turned to it
    Color skyAmbient{0.46f, 0.53f, 0.62f, 1};  ///< light from the sky on faces turned up
    Color groundAmbient{0.30f, 0.28f, 0.24f, 1};  ///< light from the ground on faces turned down
    Color zenith{0.24f, 0.46f, 0.80f, 1};      ///< the sky overhead
    Color horizon{0.74f, 0.83f, 0.91f, 1};     ///< the sky at the horizon, and the fog
    float fogDensity = 0.0022f;                 ///< per metre (exponential)
};

}  // namespace platform::gl
