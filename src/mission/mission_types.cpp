/*
 * Ties the mission's component classes to the names they are registered under, and hands the
 * engine a reset for the mission's static state. That state belongs to classes rather than to an
 * engine, so it would otherwise carry over from one run to the next.
 */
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
#include "mission/arrow_above_bus.h"
#include "mission/camera_switch.h"
#include "mission/drive_hud.h"
#include "mission/parking_guide.h"
#include "mission/result_line.h"
#include "mission/touch_controls.h"
#include "platform/engine.h"

namespace mission {

void registerMissionTypes() {
    // The static initialiser runs on the first call only, so the reset is handed over once however
    // often this function is called. The registrations below run on every call.
    static const bool once = [] {
        platform::Engine::registerStaticReset([] {
            // Without this, code that looks up the running level through activeScript, such as
            // setMissionAutopilot, could start from the previous run's mission.
            StartPointScript::activeScript = nullptr;
            TouchControls::noTiltTold = false;
        });
        return true;
    }();
    (void)once;
    // Global classes such as StartPointScript and mission classes such as DriveHud are both
    // registered without a namespace, so a name must be unique across the two.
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
    platform::registerComponent<TouchButton>("TouchButton");
    platform::registerComponent<TouchWheel>("TouchWheel");
    platform::registerComponent<TouchControls>("TouchControls");
    platform::registerComponent<DriveHud>("DriveHud");
    platform::registerComponent<ParkingGuide>("ParkingGuide");
    platform::registerComponent<CameraSwitch>("CameraSwitch");
    platform::registerComponent<ArrowAboveBus>("ArrowAboveBus");
    platform::registerComponent<ResultLine>("ResultLine");
}

}  // namespace mission
