#pragma once
// Puts the player's chosen look on a freshly spawned bus (a driving level's bus, the showroom's).
namespace platform {
class GameObject;
}

namespace garage {

/// When `bus` carries a MaterialLoader: sets its currentMaterialIndex and isTexture and calls its
/// LoadMaterial. A bus without one keeps its own look.
void paintBus(platform::GameObject& bus, int materialIndex, bool isTexture);

}  // namespace garage
