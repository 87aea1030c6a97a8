/*
 * Polls until the controller, the sensor and the collider are all found, then sets OK, after which
 * update() returns at once and a later change of motiq has no effect.
 */
#include "mission/SensorConnectorForMotiq.h"

#include "mission/SensorScript.h"
#include "platform/object.h"
#include "platform/physics.h"

void SensorConnectorForMotiq::update() {
    if (OK) return;
    platform::VehicleController* controller = motiq.get();
    if (!controller) return;
    SensorScript* sensor = getComponent<SensorScript>();
    if (!sensor) return;
    if (platform::GameObject* colliders = controller->gameObject().findChild("Colliders"))
        sensor->carCollider = colliders->getComponentInChildren<platform::Collider>(true);
    if (sensor->carCollider) OK = true;
}
