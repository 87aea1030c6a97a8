#pragma once
// On the sensor's object: finds the bus body's collider under the vehicle controller's
// "Colliders" child and hands it to the sensor, retrying every frame until it has one.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"
#include "platform/vehicle.h"

class SensorConnectorForMotiq : public platform::Component {
public:
    platform::Handle<platform::VehicleController> motiq;  ///< the bus's vehicle controller
    bool OK = false;                                      ///< the body collider has been found

    void update() override;

    static void reflect(platform::Reflect<SensorConnectorForMotiq>& r) {
        r.field("motiq", &SensorConnectorForMotiq::motiq).field("OK", &SensorConnectorForMotiq::OK);
    }
};
