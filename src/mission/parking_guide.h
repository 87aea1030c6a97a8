#pragma once
// The parking guide of a driving level. Near the current stop it shows how the bus stands
// against the stop's tolerances: how far to drive forward or back and to move left or right to
// stand centred (as the driver sees it, whichever way round the bus stands), the angle and the speed,
// each row in `okColor` when within (the area's own rule, mission::measureStop) and in `offColor`
// when not, so that a player always sees why a stop does not count yet. When a stop counts it
// plays the chime, opens the bus's doors for a moment and shows the "stop done" banner with the
// stop's number ("2/3"; on a free-roam map the number of stops served). It also fades the current
// stop's marker as the camera comes close, so that the marker never hides the bus.
//
// Reads the mission controller (StartPointScript) and changes nothing of its state.
#include <string>

#include "mission/stop_fit.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace platform {
class AudioSource;
class Text;
}  // namespace platform
class StartPointScript;
class BusStopAreaScript;

namespace mission {

class ParkingGuide : public platform::Component {
public:
    platform::Handle<StartPointScript> sp;           ///< the mission; found in the scene when empty
    float showDistance = 20.f;                       ///< m from the stop's centre within which the readout shows
    platform::Handle<platform::GameObject> readout;  ///< the readout panel
    platform::Handle<platform::Text> along;          ///< how far to drive forward or back (an arrow and "1.2 m")
    platform::Handle<platform::Text> across;         ///< how far to move left or right
    platform::Handle<platform::Text> angle;          ///< "4°"
    platform::Handle<platform::Text> speed;          ///< "3 km/h"
    platform::Color okColor{0.18f, 0.8f, 0.25f, 1.f};   ///< a row within its tolerance
    platform::Color offColor{1.f, 0.45f, 0.35f, 1.f};   ///< a row outside it
    platform::Handle<platform::GameObject> banner;   ///< the "stop done" banner
    platform::Handle<platform::Text> bannerCount;    ///< "2/3" on the banner
    float bannerSeconds = 2.5f;                      ///< s of game time the banner and the open doors last
    platform::Handle<platform::AudioSource> chime;   ///< played when a stop counts
    float markerFadeNear = 8.f;                      ///< m from the camera at which the marker is gone
    float markerFadeFar = 25.f;                      ///< m from the camera beyond which it is fully drawn

    void start() override;
    void update() override;

    /// The last measurement (valid while the readout shows).
    const StopFit& fit() const { return fit_; }
    int stopsDone() const { return served_; }

    static void reflect(platform::Reflect<ParkingGuide>& r);

private:
    BusStopAreaScript* currentArea(StartPointScript& controller) const;
    void measure(StartPointScript& controller, platform::GameObject& bus);
    void watchProgress(StartPointScript& controller, platform::GameObject* bus);
    void stopDone(StartPointScript& controller, platform::GameObject* bus, int number);
    void setDoors(platform::GameObject* bus, bool open);
    void fadeMarker(StartPointScript& controller);
    void showReadout(bool on);

    StopFit fit_;
    int lastIndex_ = -1;
    bool won_ = false;
    int served_ = 0;
    double bannerUntil_ = -1;
    platform::Handle<platform::GameObject> doorsOpenOn_;
    int shownAlong_ = 1 << 30, shownAcross_ = 1 << 30, shownAngle_ = 1 << 30, shownSpeed_ = 1 << 30;
};

}  // namespace mission
