#pragma once

namespace menus {

/// Registers the menu and level-flow components with the reflection registry.
void registerMenuTypes();

}  // namespace menus
