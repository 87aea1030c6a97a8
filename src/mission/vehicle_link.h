#pragma once
// What the mission asks of the vehicle kit on the player's bus and the chase camera.
namespace platform {
class GameObject;
}

namespace mission {

/// Switches the bus's vehicle controller on, with the semi-automatic gearbox. A bus without one
/// is logged as a warning.
void enableVehicle(platform::GameObject& bus);
/// Switches the vehicle camera on `cameraObject` on and makes it follow the bus's controller.
void followWithCamera(platform::GameObject& cameraObject, platform::GameObject& bus);
/// Off: the player's input no longer drives the bus.
void setVehicleInputControl(platform::GameObject& bus, bool on);
void startVehicleEngine(platform::GameObject& bus);

}  // namespace mission
