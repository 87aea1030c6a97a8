/*
 * Decides at start from one stored flag, which the first start sets without touching the object.
 */
#include "menus/ShowOneTime.h"

#include "platform/engine.h"

void ShowOneTime::start() {
    const std::string key = "1Time_Class_" + UniqueId;
    platform::Store& store = platform::store();
    if (store.getInt(key) == 0) store.setInt(key, 1);
    else gameObject().setActive(false);
}
