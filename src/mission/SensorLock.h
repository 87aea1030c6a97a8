#pragma once
// The on/off switch of the parking sensors on a settings panel: shows `On` or `Off` after the
// stored setting and toggles it.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class SensorLock : public platform::Component {
public:
    platform::Handle<platform::GameObject> On;   ///< indicator shown while the sensors are on
    platform::Handle<platform::GameObject> Off;  ///< indicator shown while they are off

    void start() override { Up(); }
    /// Shows the indicator of the stored setting and hides the other.
    void Up();
    /// Toggles Database Sensor, then Up().
    void Switch();

    static void reflect(platform::Reflect<SensorLock>& r) {
        r.field("On", &SensorLock::On).field("Off", &SensorLock::Off).op("Up", &SensorLock::Up).op("Switch", &SensorLock::Switch);
    }
};
