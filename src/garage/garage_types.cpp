#include "garage/garage_types.h"

#include "garage/LODMaterial.h"

void registerGarageTypes() { platform::registerComponent<LODMaterial>("LODMaterial"); }
