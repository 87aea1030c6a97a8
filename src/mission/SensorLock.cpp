/*
 * Up() sets both indicators from the stored setting, so Switch() stores the opposite value before
 * calling it.
 */
#include "mission/SensorLock.h"

#include "data/Database.h"
#include "platform/object.h"

void SensorLock::Up() {
    bool on = Database::Instance().Sensor();
    if (platform::GameObject* o = On.get()) o->setActive(on);
    if (platform::GameObject* o = Off.get()) o->setActive(!on);
}

void SensorLock::Switch() {
    Database& db = Database::Instance();
    db.Sensor(!db.Sensor());
    Up();
}
