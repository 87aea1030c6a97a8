/*
 * Both switches store the new value first and then redraw through one function that reads the
 * database back, so the icons follow what is stored and not which button was pressed. Enabling the
 * tab runs the same redraw.
 */
#include "menus/DrivingOptions.h"

#include <string>

#include "data/Database.h"
#include "mission/touch_controls.h"
#include "platform/input.h"
#include "platform/log.h"

void DrivingOptions::onEnable() { showState(); }

void DrivingOptions::ToggleSensor() {
    Database& db = Database::Instance();
    db.Sensor(!db.Sensor());
    showState();
}

// The number of marks sets the valid range: with three marks, 0 to 2 are stored, while 3 is
// refused and leaves the stored type and the icons as they were.
void DrivingOptions::SetControllerType(int type) {
    if (type < 0 || type >= static_cast<int>(controllerMarks.size())) {
        platform::logWarning("DrivingOptions", gameObject().path() + ": no control type " + std::to_string(type));
        return;
    }
    Database::Instance().ControllerType(type);
    showState();
}

void DrivingOptions::showState() {
    Database& db = Database::Instance();
    const bool sensor = db.Sensor();
    if (platform::GameObject* o = sensorOn.get()) o->setActive(sensor);
    if (platform::GameObject* o = sensorOff.get()) o->setActive(!sensor);
    const int type = db.ControllerType();
    for (size_t t = 0; t < controllerMarks.size(); ++t)
        if (platform::GameObject* mark = controllerMarks[t].get()) mark->setActive(static_cast<int>(t) == type);
    const bool tiltWithoutSensor = type == static_cast<int>(mission::SteeringType::Tilt) && !platform::Input::get().tilt().has_value();
    if (platform::GameObject* n = noTiltNotice.get()) n->setActive(tiltWithoutSensor);
}
