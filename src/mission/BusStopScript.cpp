/*
 * Finds the area once in awake() and passes its reports to StartPointScript::NextStop(), dropping
 * them silently while enabled is off or the controller cannot be reached.
 */
#include "mission/BusStopScript.h"

#include "mission/BusStopAreaScript.h"
#include "mission/StartPointScript.h"
#include "platform/object.h"

void BusStopScript::awake() {
    area = getComponentInChildren<BusStopAreaScript>(true);
    if (BusStopAreaScript* a = area.get()) a->Deactivate();
}

void BusStopScript::StopDetected(BusStopAreaScript& detectedBy) {
    if (!enabled) return;
    platform::GameObject* owner = startPoint.get();
    if (!owner) return;
    if (StartPointScript* sp = owner->getComponent<StartPointScript>()) sp->NextStop(*this, detectedBy);
}
