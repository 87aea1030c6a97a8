/*
 * Passes the mission's requests on to the vehicle controller of a bus and to the chase camera.
 * Each call looks the controller up afresh, so no state is held here between calls. Where the bus
 * has no controller, only enableVehicle logs it; the input and engine requests then do nothing.
 */
#include "mission/vehicle_link.h"

#include "platform/log.h"
#include "platform/object.h"
#include "platform/vehicle.h"

namespace mission {

namespace {
// A controller on the bus object itself wins over one on a child. Null when neither has one.
platform::VehicleController* controllerOf(platform::GameObject& bus) {
    if (auto* vc = bus.getComponent<platform::VehicleController>()) return vc;
    return bus.getComponentInChildren<platform::VehicleController>(true);
}
}  // namespace

void enableVehicle(platform::GameObject& bus) {
    platform::VehicleController* vc = controllerOf(bus);
    if (!vc) {
        // The level goes on (stops, time, panels), but nothing will move this bus.
        platform::logWarning("StartPointScript", "\"" + bus.path() + "\" has no VehicleController: the bus cannot be driven");
        return;
    }
    vc->setOn(true);
    vc->setSemiAutomatic();
}

void followWithCamera(platform::GameObject& cameraObject, platform::GameObject& bus) {
    auto* cam = cameraObject.getComponent<platform::VehicleCamera>();
    if (!cam) return;
    cam->setOn(true);
    // Null when the bus has no controller; the camera is switched on all the same.
    cam->setTarget(controllerOf(bus));
}

void setVehicleInputControl(platform::GameObject& bus, bool on) {
    if (platform::VehicleController* vc = controllerOf(bus)) vc->setInputControl(on);
}

void startVehicleEngine(platform::GameObject& bus) {
    if (platform::VehicleController* vc = controllerOf(bus)) vc->StartEngine();
}

}  // namespace mission
