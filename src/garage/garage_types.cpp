/*
 * Ties each of five garage component classes to the string name it is registered under, so a
 * renamed class needs its string here considered as well.
 */
#include "garage/garage_types.h"

#include "garage/CarColor.h"
#include "garage/CarIsSpecial.h"
#include "garage/LODMaterial.h"
#include "garage/Marketing.h"
#include "garage/MaterialLoader.h"

namespace garage {

void registerGarageTypes() {
    platform::registerComponent<LODMaterial>("LODMaterial");
    platform::registerComponent<MaterialLoader>("MaterialLoader");
    platform::registerComponent<CarIsSpecial>("CarIsSpecial");
    platform::registerComponent<CarColor>("CarColor");
    platform::registerComponent<Marketing>("Marketing");
}

}  // namespace garage
