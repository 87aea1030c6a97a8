#pragma once

namespace garage {

/// Registers the garage's components with the reflection registry.
void registerGarageTypes();

}  // namespace garage
