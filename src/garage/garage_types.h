#pragma once

/// Registers the garage's components with the reflection registry.
void registerGarageTypes();
