#include "mission/mission_types.h"

#include "mission/BusStopAreaScript.h"
#include "mission/BusStopScript.h"
#include "mission/Camera_movement.h"
#include "mission/ColliderTrigger.h"
#include "mission/Korna.h"
#include "mission/LifeScript.h"
#include "mission/LoseReason.h"
#include "mission/OnCollideLostGame.h"
#include "mission/PearlIndicator.h"
#include "mission/Rotator.h"
#include "mission/SensorConnectorForMotiq.h"
#include "mission/SensorLock.h"
#include "mission/SensorScript.h"
#include "mission/StartPointScript.h"
#include "mission/TimeIndicator.h"
#include "platform/engine.h"

namespace mission {

void registerMissionTypes() {
    static const bool once = [] {
        platform::Engine::registerStaticReset([] { StartPointScript::activeScript = nullptr; });
        return true;
    }();
    (void)once;
    platform::registerComponent<StartPointScript>("StartPointScript");
    platform::registerComponent<BusStopScript>("BusStopScript");
    platform::registerComponent<BusStopAreaScript>("BusStopAreaScript");
    platform::registerComponent<SensorScript>("SensorScript");
    platform::registerComponent<SensorConnectorForMotiq>("SensorConnectorForMotiq");
    platform::registerComponent<SensorLock>("SensorLock");
    platform::registerComponent<LifeScript>("LifeScript");
    platform::registerComponent<OnCollideLostGame>("OnCollideLostGame");
    platform::registerComponent<ColliderTrigger>("ColliderTrigger");
    platform::registerComponent<LoseReason>("LoseReason");
    platform::registerComponent<TimeIndicator>("TimeIndicator");
    platform::registerComponent<PearlIndicator>("PearlIndicator");
    platform::registerComponent<Korna>("Korna");
    platform::registerComponent<Camera_movement>("Camera_movement");
    platform::registerComponent<Rotator>("Rotator");
}

}  // namespace mission
