/*
 * Drives one level from the game's first scene to a result and turns what happened into a report
 * and an exit status. The menu's loader opens the level, then a loop runs one frame at a time and
 * polls the active mission script for stops, the win and lose screens and the autopilot's
 * surrender. That script is shared global state, looked up again after each frame, and it must
 * exist before the autopilot can be switched on. The command-line entry wraps this in a temporary
 * save folder, a filtered log and an engine, which are taken down in a fixed order.
 */
#include "app/autoplay.h"

#include <cstdio>
#include <ostream>

#include "app/game.h"
#include "data/Database.h"
#include "data/GameConfigs.h"
#include "data/level_catalog.h"
#include "menus/LevelLoader.h"
#include "mission/StartPointScript.h"
#include "mission/mission_autopilot.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace app {

namespace {

/// Game seconds the way into the level may take: the first scene, the main menu and its loading screen.
constexpr float kOpeningSeconds = 30.f;
/// Frames a started driving scene may take to bring up the level's mission controller.
constexpr int kContentFrames = 3;

// A handle that yields no object counts as inactive, so a missing win or lose screen reads as no
// result yet.
bool activeInHierarchy(const platform::Handle<platform::GameObject>& o) {
    const platform::GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

std::string seconds(float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(t));
    return buf;
}

// Empty when no scene is active, which never equals the menu's name.
std::string activeSceneName(const platform::Engine& engine) {
    const platform::Scene* s = engine.activeScene();
    return s ? s->name() : std::string();
}

/// A frame of the demo. A scene being read in the background is waited for, so that the level
/// starts after the same frames on every machine.
void frame(platform::Engine& engine, const AutoplaySettings& settings) {
    engine.waitForBackgroundLoads();
    engine.frame(settings.frameSeconds);
}

/// Starts the game as a player does and opens `level` with the main menu's LevelLoader, the way
/// its level buttons do. Returns an error text, or "" once the level's scene is the active one.
std::string openThroughTheMenu(platform::Engine& engine, const std::string& level, const AutoplaySettings& settings) {
    const std::string menu(GameConfigs::MainMenuScene);
    if (!engine.loadScene(0)) return "the first scene of the build's list cannot be loaded";
    LevelLoader* loader = nullptr;
    while (!loader) {
        // Compared with the clock itself, not with a start taken here, so time already on the
        // engine's clock counts towards the limit.
        if (platform::Time::unscaledTime() > kOpeningSeconds) return "the main menu "" + menu + "" did not come up";
        frame(engine, settings);
        // The loader is looked for only once the menu is the active scene; if it is not there yet,
        // the loop runs another frame and looks again.
        if (activeSceneName(engine) == menu) loader = engine.findObjectOfType<LevelLoader>();
    }
    loader->OpenLevel(level);
    // The second wait gets its own full limit, measured from the request to open the level.
    const float opened = platform::Time::unscaledTime();
    while (activeSceneName(engine) == menu) {
        if (platform::Time::unscaledTime() - opened > kOpeningSeconds)
            return "the menu's LevelLoader did not bring up the scene of level " + level;
        frame(engine, settings);
    }
    return "";
}

}  // namespace

AutoplayReport autoplayLevel(platform::Engine& engine, const std::string& level, const AutoplaySettings& settings) {
    AutoplayReport report;
    report.level = level;
    float startTime = 0.f;  // game time at which the level's scene came up; the report counts from there
    auto say = [&](const std::string& line) {
        if (settings.onLine) settings.onLine(line);
    };
    // Before the level is up startTime is still 0, so an early failure reports the whole game time
    // as its end.
    auto fail = [&](AutoplayReport::Outcome outcome, std::string why) {
        report.outcome = outcome;
        report.detail = std::move(why);
        report.endTime = platform::Time::time() - startTime;
        say(report.detail);
        return report;
    };
    // Checked before the engine is touched; runAutoplay repeats the same lookup to tell a bad name
    // from other errors.
    if (playerdata::levelIndex(level) == -1) return fail(AutoplayReport::Outcome::Error, "\"" + level + "\" is not a level of the game");

    if (std::string error = openThroughTheMenu(engine, level, settings); !error.empty())
        return fail(AutoplayReport::Outcome::Error, error);
    startTime = platform::Time::time();
    report.scene = activeSceneName(engine);
    Database& db = Database::Instance();
    // The balance is taken once the level's scene is active, so goldPaid covers the level alone.
    const int goldBefore = db.Gold();
    // A negative index becomes a huge size_t, so the one comparison rejects both ends of the range
    // and leaves the bus name empty.
    if (auto bus = static_cast<size_t>(db.CurrentBus()); bus < GameConfigs::Busses.size()) report.bus = GameConfigs::Busses[bus];
    say("level " + level + " in \"" + report.scene + "\" with the bus \"" + report.bus + "\"");

    const bool freeRoam = playerdata::isFreeRoam(level);
    bool driving = false;
    int lastIndex = 0;
    int frames = 0;
    // Time and heading are pushed together, so the two lists keep the same length; a heading of -1
    // marks a stop where no bus was found.
    auto stopReached = [&](float t) {
        report.stopTimes.push_back(t);
        const StartPointScript* sp = StartPointScript::activeScript.get();
        const platform::GameObject* bus = sp ? sp->bus.get() : nullptr;
        report.stopHeadings.push_back(bus ? bus->transform().eulerAngles().y : -1.f);
        say("stop " + std::to_string(report.stopTimes.size()) + " reached at " + seconds(t));
    };
    while (true) {
        frame(engine, settings);
        ++frames;
        const float t = platform::Time::time() - startTime;
        StartPointScript* sp = StartPointScript::activeScript.get();
        // Frames 1 to 3 without a controller are let pass and the 4th fails. The count never
        // restarts, so a controller that disappears later fails at once.
        if (!sp) {
            // The level selector brings the level's content up in the scene's first frames.
            if (frames > kContentFrames)
                return fail(AutoplayReport::Outcome::Error, "\"" + report.scene + "\" has no content for level " + level +
                                                                " (no mission controller started)");
            continue;
        }
        if (!driving) {
            if (!mission::setMissionAutopilot(true)) return fail(AutoplayReport::Outcome::Error, "the level has no player's bus");
            driving = true;
        }
        // Any change of the index counts as one stop, however far it moved.
        if (sp->busStopIndex != lastIndex) {
            lastIndex = sp->busStopIndex;
            stopReached(t);
        }
        // The screens are read before the autopilot's state and the time limit, so a result that
        // arrives in the same frame as either still counts.
        if (activeInHierarchy(sp->winScreen)) {
            if (!freeRoam) stopReached(t);  // the last stop wins and leaves the index where it was
            report.outcome = AutoplayReport::Outcome::Won;
            report.endTime = t;
            say("won at " + seconds(t));
            break;
        }
        if (activeInHierarchy(sp->loseScreen)) {
            report.outcome = AutoplayReport::Outcome::Lost;
            report.endTime = t;
            report.detail = sp->reason == Reason::timesup ? "the time ran out" : "lost";
            say("lost at " + seconds(t) + ": " + report.detail);
            break;
        }
        // With the default of 4, the run ends in the frame that records the fourth stop.
        if (freeRoam && static_cast<int>(report.stopTimes.size()) >= settings.freeRoamStops) {
            report.outcome = AutoplayReport::Outcome::StopsReached;
            report.endTime = t;
            say(std::to_string(report.stopTimes.size()) + " stops reached at " + seconds(t));
            break;
        }
        if (const mission::MissionAutopilot* driver = mission::missionAutopilot(); driver && driver->gaveUp())
            return fail(AutoplayReport::Outcome::GaveUp, "gave up at " + seconds(t) + ": " + driver->why());
        if (t > settings.maxGameSeconds) return fail(AutoplayReport::Outcome::GaveUp, "gave up: no result after " + seconds(t));
    }

    // Only a win, a loss or enough free-roam stops gets here; the failure returns leave gold,
    // collisions and the opened level at their defaults.
    report.goldPaid = db.Gold() - goldBefore;
    // Read while the level's objects still exist; a missing script, bus or text leaves its field
    // at the default.
    if (StartPointScript* sp = StartPointScript::activeScript.get()) {
        if (platform::GameObject* b = sp->bus.get())
            if (auto* vc = b->getComponent<platform::VehicleController>()) report.collisions = vc->collisionCount();
        if (platform::GameObject* holder = sp->newLevel.get())
            if (auto* text = holder->getComponent<platform::Text>()) report.levelOpened = text->text;
    }
    say("gold paid: " + std::to_string(report.goldPaid));
    if (report.collisions) say("collisions: " + std::to_string(report.collisions));
    if (report.outcome == AutoplayReport::Outcome::Won) say("level opened: " + (report.levelOpened.empty() ? std::string("none") : report.levelOpened));
    return report;
}

int runAutoplay(const Options& options, std::ostream& out) {
    // A copy, because the scratch guard writes its folder into dataDir.
    Options o = options;
    // Declared outside the engine's block, so the folder is removed after the engine that uses it
    // is gone.
    ScratchDataDir scratch(o, "autoplay");
    if (!scratch.ok()) {
        out << "autoplay: cannot make a temporary data folder\n";
        return 1;
    }
    int status = 1;
    {
        // The report is the demo's output; keep the game's warnings and errors on stderr.
        platform::LogSink previous = platform::setLogSink([](const platform::LogLine& line) {
            if (line.level != platform::LogLevel::Info) platform::stderrSink(line);
        });
        auto engine = makeGameEngine(o);
        openSoundAndNetwork(*engine, o);
        AutoplaySettings settings;
        if (o.autoplayStops) settings.freeRoamStops = *o.autoplayStops;
        // endl flushes each line, so progress shows while the demo runs.
        settings.onLine = [&out](const std::string& line) { out << line << std::endl; };
        AutoplayReport report = autoplayLevel(*engine, *o.autoplayLevel, settings);
        // The store belongs to the engine, so it is flushed before the engine goes; the old log
        // sink returns last, which keeps shutdown messages under the filter too.
        engine->store().flush();
        engine.reset();
        platform::setLogSink(previous);
        // A known level that is lost, given up or fails to open keeps the initial status of 1.
        if (report.ok()) status = 0;
        else if (playerdata::levelIndex(report.level) == -1) status = 2;
    }
    return status;
}

}  // namespace app
