#include "platform/vehicle.h"

namespace platform {

void registerVehicleTypes() {
    registerPhysicsTypes();
    registerComponent<VehicleController>("VehicleController");
    registerComponent<VehicleCamera>("VehicleCamera");
    registerComponent<Autopilot>("Autopilot");
}

}  // namespace platform
