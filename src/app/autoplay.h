#pragma once
// The autopilot demo and level check: `busgame --headless --autoplay LEVEL` starts the game as a
// player does (the first scene, then the main menu), opens the level with the menu's LevelLoader
// the way a level button does, switches the mission autopilot on (mission/mission_autopilot.h),
// and reports what happens: each stop, the result, the gold paid and the level opened. It plays
// nothing itself; times are game seconds since the level's scene came up.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/options.h"

namespace platform {
class Engine;
}

namespace app {

struct AutoplaySettings {
    int freeRoamStops = 4;          ///< a free-roam map ends after this many stops
    float frameSeconds = 0.02f;     ///< game seconds per frame (one physics step per frame)
    float maxGameSeconds = 900.f;   ///< gives up after this much game time
    /// Called with each line of the report as it happens (stops, the result).
    std::function<void(const std::string&)> onLine;
};

struct AutoplayReport {
    enum class Outcome { Won, Lost, StopsReached, GaveUp, Error };
    Outcome outcome = Outcome::Error;
    std::string level;
    std::string scene;
    std::string bus;                ///< the bus the mission spawned
    std::vector<float> stopTimes;   ///< game time of each stop reached, in order, since the level came up
    std::vector<float> stopHeadings;  ///< degrees, 0..360: which way the bus faced at each of those stops
    float endTime = 0.f;            ///< game time at the end, since the level came up
    int goldPaid = 0;               ///< gold balance after minus before
    std::string levelOpened;        ///< the level the win opened ("" when none)
    int collisions = 0;             ///< collisions the bus body entered (a clean drive has none)
    std::string detail;             ///< why it gave up or failed

    bool ok() const { return outcome == Outcome::Won || outcome == Outcome::StopsReached; }
};

/// Plays `level` on `engine` (which has the game's types and store) until it is won or lost, a
/// free-roam map has had settings.freeRoamStops stops, or the time runs out.
AutoplayReport autoplayLevel(platform::Engine& engine, const std::string& level, const AutoplaySettings& settings = {});

/// `--autoplay LEVEL`: prints the report lines to `out`. Exit status 0 on a win (a free-roam map:
/// once its stops are reached), 1 when the level is lost or the autopilot gives up, 2 for a name
/// that is not a level. Without --data-dir the save store is a fresh temporary folder, so the
/// demo never touches the player's progress.
int runAutoplay(const Options& options, std::ostream& out);

}  // namespace app
