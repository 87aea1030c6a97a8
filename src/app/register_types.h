#pragma once

namespace app {
/// Registers every component type of the engine and the game with the reflection registry.
void registerAllTypes();
}  // namespace app
