#pragma once
// The mission controller of a driving level, on the level's start point. At level start it spawns
// the player's bus (painted as chosen in the garage), places it here and hands it to the vehicle
// controller and camera; then it runs the mission: a fixed sequence of stops (or, on a free-roam
// map, an endless series of randomly drawn stops), the arrow to the current stop, an optional
// time limit and an optional number of lives. It pays the win, shows the win or lose panels, and
// offers the recovery operations that offers and rewards call after a loss through activeScript.
//
// All timing is game time (the scaled clock); TimeOut and the first stop run as delayed calls.
#include <vector>

#include "mission/LoseReason.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

namespace platform {
class Text;
}
class BusStopScript;
class BusStopAreaScript;
class SensorScript;

class StartPointScript : public platform::Component {
public:
    /// The controller of the level that started last; reads empty once that level's scene is gone.
    static platform::Handle<StartPointScript> activeScript;

    bool SpawnBus = true;       ///< spawn the player's bus; false: `bus` is a bus already in the scene
    float time = 0.f;           ///< s, time limit (0: none); on a free-roam map reset at each stop
    int gain = 0;               ///< gold of the win; on a free-roam map the running total of stop rewards
    int firstGain = 0;          ///< free-roam map: gold paid at every stop (the configured gain)
    bool isFreeMap = false;     ///< a free-roam map with randomly drawn stops
    int timeGain = 0;           ///< s, free-roam map: time added at every stop
    int life = 0;               ///< lives (0: the level has none); the lives left while it runs
    int lifemax = 0;            ///< lives at the start (after the LifeRate multiplier)
    platform::Handle<platform::Text> lifetext;         ///< display of lives used, "used/max"
    platform::Handle<platform::GameObject> camera;     ///< object of the vehicle camera, with a child "arrow"
    platform::Handle<platform::GameObject> canvas;     ///< the result canvas, shown on win and loss
    std::vector<platform::Handle<platform::GameObject>> busStops;  ///< stops in driving order, each with a BusStopScript
    int busStopIndex = 0;       ///< index in busStops of the current stop
    float endingTime = 0.f;     ///< s of game time at which the time runs out; 0 without a limit
    platform::Handle<platform::GameObject> bus;        ///< the player's bus
    platform::Handle<platform::GameObject> arrow;      ///< the direction arrow, found under camera
    float arrow_dist = 5.f;     ///< m, distance to the stop below which the arrow hides
    float lastCollide = 0.f;    ///< s of game time of the last collision that cost a life
    platform::Handle<platform::GameObject> loseScreen;          ///< the lose panel
    platform::Handle<platform::GameObject> winScreen;           ///< the win panel
    platform::Handle<platform::GameObject> winScreenGainText;   ///< Text: gold paid by the win
    platform::Handle<platform::GameObject> loseScreenGainText;  ///< Text: gain on the lose panel (optional)
    platform::Handle<platform::GameObject> newLevel;            ///< Text: the level the win opened
    bool skipping = false;      ///< the next win is a skip and pays nothing
    Reason reason = Reason::lose;  ///< why the level was lost last, for the lose panels

    void start() override;
    void update() override;

    /// The level has a time limit and it has run out (also while the level is lost on it).
    bool timeRanOut() const;

    void UpdateLifes();
    void StartEngine();
    /// A collision of the bus: costs a life, at most one per 2 s of game time; nothing once the
    /// level is won or while it is lost.
    void collide();
    /// Ends the level as lost (a collision-type loss: the `lose` panels). A level that is already
    /// lost or won stays as it is.
    void Lose();
    /// Continue after a loss: the lives are refilled.
    void GameVideoCallBack();
    float getRemainingTime() const;
    /// The time-limit check. It re-schedules itself while the limit lies ahead; once the level is
    /// won it does nothing, and while the level is lost it does not lose it again.
    void TimeOut();
    void ActivateFirstBusStop();
    /// A stop reports a correct stop: advances the mission when it is the current one and the
    /// level is being played (not won, not lost).
    void NextStop(BusStopScript& stop, BusStopAreaScript& area);
    void Win();
    void SkipLevel();
    /// Continue after a loss: lives refilled and, in a timed level, 30 s more.
    void ResetGame();
    /// 30 s more; it also lets a lost level go on (the lose panel is hidden and the game runs).
    void GiveExtraTime();

    static void reflect(platform::Reflect<StartPointScript>& r);

private:
    /// How the level stands. A lost level can go on again (ResetGame, GameVideoCallBack,
    /// GiveExtraTime, or SkipLevel to a win); a won level stays won.
    enum class Outcome { playing, won, lost };
    Outcome outcome = Outcome::playing;

    void continueAfterLoss();
    void spawnBus();
    void handBusToVehicleKit();
    void loseFor(Reason why);
    void activateStop(int index);
    BusStopScript* stopAt(int index) const;
    SensorScript* busSensor() const;
    void setBusSensorMute(bool muted);
    /// Writes `text` into the Text on `holder`; nothing when either is missing.
    static void showText(platform::GameObject* holder, const std::string& text);
};
