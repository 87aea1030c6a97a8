#pragma once
// The driving tab of the options: the parking sensor on or off (`Sensor` of the database) and the
// on-screen control type (`ControllerType`). Each choice is stored at once; the tab's icons show
// the stored state whenever the tab comes up.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class DrivingOptions : public platform::Component {
public:
    platform::Handle<platform::GameObject> sensorOn;   ///< shown while the parking sensor sounds
    platform::Handle<platform::GameObject> sensorOff;  ///< shown while it is silent
    /// Entry t is shown while the stored control type is t (the marks of the type buttons).
    std::vector<platform::Handle<platform::GameObject>> controllerMarks;
    /// Shown while tilt is the stored type and the device has no tilt sensor (the wheel steers then).
    platform::Handle<platform::GameObject> noTiltNotice;

    void onEnable() override;

    void ToggleSensor();
    /// Stores control type `type` (0 .. number of marks - 1; others are refused with a log line).
    void SetControllerType(int type);

    static void reflect(platform::Reflect<DrivingOptions>& r) {
        r.field("sensorOn", &DrivingOptions::sensorOn)
            .field("sensorOff", &DrivingOptions::sensorOff)
            .field("controllerMarks", &DrivingOptions::controllerMarks)
            .field("noTiltNotice", &DrivingOptions::noTiltNotice)
            .op("ToggleSensor", &DrivingOptions::ToggleSensor)
            .op("SetControllerType", &DrivingOptions::SetControllerType);
    }

private:
    void showState();
};
