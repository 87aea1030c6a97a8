#pragma once
// Puts the player's chosen look on a freshly spawned bus through the MaterialLoader of its
// template, reached by its registered name so that the mission does not link the garage.
namespace platform {
class GameObject;
}

namespace mission {

/// When `bus` carries a MaterialLoader: sets its currentMaterialIndex and isTexture and calls its
/// LoadMaterial. A bus without one keeps its own look. A MaterialLoader that does not take these
/// fields is logged as an error and left as it is.
void paintBus(platform::GameObject& bus, int materialIndex, bool isTexture);

}  // namespace mission
