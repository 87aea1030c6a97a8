/*
 * Registers the vehicle controller, its camera, the autopilot and the engine sound under string
 * names, after the physics types.
 */
#include "platform/engine_sound.h"
#include "platform/vehicle.h"

namespace platform {

void registerVehicleTypes() {
    registerPhysicsTypes();
    registerComponent<VehicleController>("VehicleController");
    registerComponent<VehicleCamera>("VehicleCamera");
    registerComponent<Autopilot>("Autopilot");
    registerComponent<EngineSound>("EngineSound");
}

}  // namespace platform
