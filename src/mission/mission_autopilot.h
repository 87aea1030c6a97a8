#pragma once
// The mission autopilot: a driver for the player's bus that plays the running level as a player
// would, through the vehicle's pedals and steering only. It keeps the vehicle kit's Autopilot aimed
// at the mission controller's current stop: first through the points of the stop's driving line
// (its child "Route", where the level has one), then at the stop itself (its centre and heading,
// either way round, within a share of the stop area's tolerances). It aims again when the bus came
// to rest without the stop taking it, tighter each time, and gives up after a few tries.
//
// The autoplay demo, the scenario step {"autopilot": true} and the level tests all drive with it.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace platform {
class Autopilot;
}

namespace mission {

class MissionAutopilot : public platform::Component {
public:
    float toleranceShare = 0.6f;  ///< share of the stop area's tolerances aimed for, so the bus parks well inside them
    float settleSeconds = 2.5f;   ///< game seconds the bus may stand outside the stop's tolerances before it aims again
    int maxAims = 8;              ///< aims at one stop before giving up on it
    float routePassed = 5.f;      ///< m: a point of a driving line counts as passed this close
    float routeTolerance = 2.f;   ///< m: a driving line's point is aimed at this loosely
    float routeAngle = 25.f;      ///< degrees: and with this heading tolerance

    /// The autopilot could not stop at the current stop (why() says where and why); it drives no more.
    bool gaveUp() const { return gaveUp_; }
    const std::string& why() const { return why_; }

    void update() override;

private:
    /// Aims at the next point of the driving line; false when there is none left.
    bool aimRoute(platform::Autopilot& pilot);
    /// Aims at the stop itself, its tolerances multiplied by `tighten`.
    void aim(platform::Autopilot& pilot, platform::GameObject& stop, float tighten);

    platform::Handle<platform::GameObject> aimedStop_;
    std::vector<platform::Handle<platform::GameObject>> route_;  ///< points of the driving line still ahead
    int aimedIndex_ = -1;
    int aims_ = 0;
    float waitingSince_ = -1.f;
    bool gaveUp_ = false;
    std::string why_;
};

/// Switches the mission autopilot on or off on the player's bus of the running level (the bus of
/// StartPointScript::activeScript), adding it and the vehicle kit's Autopilot when missing. False
/// when no level with a bus is running.
bool setMissionAutopilot(bool on);

/// The mission autopilot on the player's bus of the running level, or null.
MissionAutopilot* missionAutopilot();

}  // namespace mission
