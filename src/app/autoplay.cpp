#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "app/game.h"
#include "data/Database.h"
#include "data/GameConfigs.h"
#include "data/level_catalog.h"
#include "menus/menu_types.h"
#include "mission/BusStopAreaScript.h"
#include "mission/StartPointScript.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "publisher/AdManager.h"

namespace app {

namespace {

constexpr const char* kTag = "Autoplay";
/// Share of the stop area's tolerances that the autopilot aims for, so that a bus parked within
/// its own tolerance is well inside the area's.
constexpr float kToleranceShare = 0.6f;
/// Game seconds a bus may stand "arrived" without the stop taking it before the pilot aims again.
constexpr float kSettleSeconds = 2.5f;
/// Aims at one stop before the mission autopilot gives up on it.
constexpr int kMaxAims = 8;
/// A point of a stop's driving line counts as passed this close (m); it is aimed at loosely.
constexpr float kRoutePassed = 5.f;
constexpr float kRouteTolerance = 2.f;
constexpr float kRouteAngle = 25.f;

bool activeInHierarchy(const platform::Handle<platform::GameObject>& o) {
    const platform::GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

/// Keeps the vehicle kit's Autopilot on the player's bus aimed at the mission's current stop: first
/// through the points of the stop's driving line (its child "Route", where the level has one),
/// then at the stop itself.
class MissionAutopilot : public platform::Component {
public:
    bool gaveUp() const { return gaveUp_; }
    const std::string& reason() const { return reason_; }

    void update() override {
        StartPointScript* sp = StartPointScript::activeScript.get();
        auto* pilot = getComponent<platform::Autopilot>();
        if (!sp || !pilot || gaveUp_) return;
        if (activeInHierarchy(sp->winScreen) || activeInHierarchy(sp->loseScreen)) {
            pilot->clearTarget();
            return;
        }
        int index = sp->busStopIndex;
        if (index < 0 || index >= static_cast<int>(sp->busStops.size())) return;
        platform::GameObject* stop = sp->busStops[static_cast<size_t>(index)].get();
        if (!stop) return;
        float now = platform::Time::time();
        if (stop != aimedStop_.get() || index != aimedIndex_) {
            aimedStop_ = stop;
            aimedIndex_ = index;
            aims_ = 0;
            route_.clear();
            if (platform::GameObject* r = stop->findChild("Route"))
                for (const auto& p : r->children()) route_.push_back(p);
            if (!aimRoute(*pilot)) aim(*pilot, *stop, 1.f);
            return;
        }
        platform::AutopilotStatus status = pilot->status();
        if (!route_.empty()) {
            platform::GameObject* point = route_.front().get();
            bool passed = !point || status != platform::AutopilotStatus::Driving ||
                          platform::distance(transform().position(), point->transform().position()) < kRoutePassed;
            if (passed) {
                route_.erase(route_.begin());
                if (!aimRoute(*pilot)) aim(*pilot, *stop, 1.f);
            }
            return;
        }
        if (status == platform::AutopilotStatus::Driving) {
            waitingSince_ = -1.f;
            return;
        }
        // Arrived or stuck, and the mission has not moved on: the stop did not take the bus.
        if (waitingSince_ < 0.f) waitingSince_ = now;
        if (now - waitingSince_ < kSettleSeconds) return;
        if (aims_ >= kMaxAims) {
            gaveUp_ = true;
            reason_ = "the autopilot could not stop at stop " + std::to_string(index + 1) + " (" + pilot->pilot().lastReason() + ")";
            platform::logWarning(kTag, reason_);
            pilot->clearTarget();
            return;
        }
        // Aim again from where the bus stands, tighter each time it arrived outside the area's box.
        aim(*pilot, *stop, status == platform::AutopilotStatus::Arrived ? std::pow(0.7f, static_cast<float>(aims_)) : 1.f);
    }

private:
    /// Aims at the next point of the driving line; false when there is none left.
    bool aimRoute(platform::Autopilot& pilot) {
        while (!route_.empty() && !route_.front().get()) route_.erase(route_.begin());
        if (route_.empty()) return false;
        const platform::Transform& p = route_.front()->transform();
        pilot.setTarget(p.position(), p.eulerAngles().y, false, kRouteTolerance, kRouteAngle);
        return true;
    }

    void aim(platform::Autopilot& pilot, platform::GameObject& stop, float tighten) {
        ++aims_;
        waitingSince_ = -1.f;
        float tolerance = 0.5f, angle = 5.f;
        if (auto* area = stop.getComponentInChildren<BusStopAreaScript>(true)) {
            tolerance = std::min(area->tolarance.x, area->tolarance.y) * kToleranceShare;
            angle = area->angleDifferenceTolarance * kToleranceShare;
        }
        // The stop faces the way the bus stands in it; the area accepts either way round.
        pilot.setTarget(stop.transform().position(), stop.transform().eulerAngles().y, true, tolerance * tighten,
                        angle * tighten);
    }

    platform::Handle<platform::GameObject> aimedStop_;
    std::vector<platform::Handle<platform::GameObject>> route_;  ///< points of the driving line still ahead
    int aimedIndex_ = -1;
    int aims_ = 0;
    float waitingSince_ = -1.f;
    bool gaveUp_ = false;
    std::string reason_;
};

platform::GameObject* playersBus() {
    StartPointScript* sp = StartPointScript::activeScript.get();
    return sp ? sp->bus.get() : nullptr;
}

std::string seconds(float t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(t));
    return buf;
}

}  // namespace

bool setMissionAutopilot(bool on) {
    platform::GameObject* bus = playersBus();
    if (!bus) return false;
    auto* pilot = bus->getComponent<platform::Autopilot>();
    auto* mission = bus->getComponent<MissionAutopilot>();
    if (on) {
        if (!pilot) pilot = bus->addComponent<platform::Autopilot>();
        if (!mission) mission = bus->addComponent<MissionAutopilot>();
        pilot->setOn(true);
        mission->setOn(true);
    } else {
        if (pilot) {
            pilot->clearTarget();
            pilot->setOn(false);
        }
        if (mission) mission->setOn(false);
    }
    return true;
}

AutoplayReport autoplayLevel(platform::Engine& engine, const std::string& level, const AutoplaySettings& settings) {
    AutoplayReport report;
    report.level = level;
    report.scene = std::string(playerdata::sceneOf(level));
    auto say = [&](const std::string& line) {
        if (settings.onLine) settings.onLine(line);
    };
    auto fail = [&](AutoplayReport::Outcome outcome, std::string why) {
        report.outcome = outcome;
        report.detail = std::move(why);
        report.endTime = platform::Time::time();
        say(report.detail);
        return report;
    };
    if (GameConfigs::GetLevelID(level) == -1) return fail(AutoplayReport::Outcome::Error, "\"" + level + "\" is not a level of the game");

    menus::registerMenuTypes();
    // As in the game, where the first scene wakes the publisher bridge before any level runs.
    AdManager::instance();
    Database& db = Database::Instance();
    const int goldBefore = db.Gold();
    int bus = db.CurrentBus();
    if (bus >= 0 && bus < static_cast<int>(GameConfigs::Busses.size())) report.bus = GameConfigs::Busses[static_cast<size_t>(bus)];
    // As the level loader does: the level's name first, then its scene.
    playerdata::setLoadingLevel(level);
    if (!engine.loadScene(report.scene)) return fail(AutoplayReport::Outcome::Error, "the scene \"" + report.scene + "\" cannot be loaded");
    say("level " + level + " in \"" + report.scene + "\" with the bus \"" + report.bus + "\"");

    const bool freeRoam = playerdata::isFreeRoam(level);
    bool driving = false;
    int lastIndex = 0;
    int frames = 0;
    auto stopReached = [&](float t) {
        report.stopTimes.push_back(t);
        say("stop " + std::to_string(report.stopTimes.size()) + " reached at " + seconds(t));
    };
    while (true) {
        engine.frame(settings.frameSeconds);
        ++frames;
        const float t = platform::Time::time();
        StartPointScript* sp = StartPointScript::activeScript.get();
        if (!sp) {
            // The level selector brings the level's content up in the scene's first frames.
            if (frames > 3)
                return fail(AutoplayReport::Outcome::Error, "\"" + report.scene + "\" has no content for level " + level +
                                                                " (no mission controller started)");
            continue;
        }
        if (!driving) {
            if (!setMissionAutopilot(true)) return fail(AutoplayReport::Outcome::Error, "the level has no player's bus");
            driving = true;
        }
        if (sp->busStopIndex != lastIndex) {
            lastIndex = sp->busStopIndex;
            stopReached(t);
        }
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
        if (freeRoam && static_cast<int>(report.stopTimes.size()) >= settings.freeRoamStops) {
            report.outcome = AutoplayReport::Outcome::StopsReached;
            report.endTime = t;
            say(std::to_string(report.stopTimes.size()) + " stops reached at " + seconds(t));
            break;
        }
        if (platform::GameObject* b = sp->bus.get()) {
            if (auto* mission = b->getComponent<MissionAutopilot>(); mission && mission->gaveUp())
                return fail(AutoplayReport::Outcome::GaveUp, "gave up at " + seconds(t) + ": " + mission->reason());
        }
        if (t > settings.maxGameSeconds) return fail(AutoplayReport::Outcome::GaveUp, "gave up: no result after " + seconds(t));
    }

    report.goldPaid = db.Gold() - goldBefore;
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
    Options o = options;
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
        AutoplaySettings settings;
        if (o.autoplayStops) settings.freeRoamStops = *o.autoplayStops;
        settings.onLine = [&out](const std::string& line) { out << line << std::endl; };
        AutoplayReport report = autoplayLevel(*engine, *o.autoplayLevel, settings);
        engine->store().flush();
        engine.reset();
        platform::setLogSink(previous);
        if (report.ok()) status = 0;
        else if (GameConfigs::GetLevelID(report.level) == -1) status = 2;
    }
    return status;
}

}  // namespace app
