/*
 * Turns the mission's current stop into targets for the vehicle's Autopilot. Each update compares
 * that stop with the one last aimed at: a change reloads the driving line, and otherwise the
 * pilot's status decides whether to drop a route point, wait or aim again. aimRoute and aim set
 * the targets; aim also counts the tries and restarts the waiting clock that update reads. The
 * free functions reach the bus through StartPointScript::activeScript, so they do nothing until a
 * level has set it.
 */
#include "mission/mission_autopilot.h"

#include <algorithm>
#include <cmath>

#include "mission/BusStopAreaScript.h"
#include "mission/StartPointScript.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/vehicle.h"

namespace mission {

namespace {

constexpr const char* kTag = "MissionAutopilot";

bool activeInHierarchy(const platform::Handle<platform::GameObject>& o) {
    const platform::GameObject* g = o.get();
    return g && g->activeInHierarchy();
}

platform::GameObject* playersBus() {
    StartPointScript* sp = StartPointScript::activeScript.get();
    return sp ? sp->bus.get() : nullptr;
}

}  // namespace

void MissionAutopilot::update() {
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
    // The index is compared as well as the object, so a stop listed twice in a row still gets a
    // fresh route and a fresh count of aims.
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
        // A pilot that is no longer driving also ends the point: an intermediate point that it
        // reached or got stuck on is skipped rather than retried.
        bool passed = !point || status != platform::AutopilotStatus::Driving ||
                      platform::distance(transform().position(), point->transform().position()) < routePassed;
        if (passed) {
            route_.erase(route_.begin());
            if (!aimRoute(*pilot)) aim(*pilot, *stop, 1.f);
        }
        return;
    }
    // Moving again restarts the wait, so settleSeconds measures one unbroken standstill.
    if (status == platform::AutopilotStatus::Driving) {
        waitingSince_ = -1.f;
        return;
    }
    // Arrived or stuck, and the mission has not moved on: the stop did not take the bus.
    if (waitingSince_ < 0.f) waitingSince_ = now;
    if (now - waitingSince_ < settleSeconds) return;
    // aims_ includes the first aim at full tolerance. With maxAims 8 there are seven retries,
    // whose factors after arrivals run 0.7, 0.49 and so on down to about 0.08.
    if (aims_ >= maxAims) {
        gaveUp_ = true;
        why_ = "the autopilot could not stop at stop " + std::to_string(index + 1) + " (" + pilot->pilot().lastReason() + ")";
        platform::logWarning(kTag, why_);
        pilot->clearTarget();
        return;
    }
    // Aim again from where the bus stands, tighter each time it arrived outside the area's box.
    aim(*pilot, *stop, status == platform::AutopilotStatus::Arrived ? std::pow(0.7f, static_cast<float>(aims_)) : 1.f);
}

// Handles that no longer resolve are dropped first, so front() can be dereferenced below. The
// aimed point stays in route_ until update sees it passed.
bool MissionAutopilot::aimRoute(platform::Autopilot& pilot) {
    while (!route_.empty() && !route_.front().get()) route_.erase(route_.begin());
    if (route_.empty()) return false;
    const platform::Transform& p = route_.front()->transform();
    pilot.setTarget(p.position(), p.eulerAngles().y, false, routeTolerance, routeAngle);
    return true;
}

void MissionAutopilot::aim(platform::Autopilot& pilot, platform::GameObject& stop, float tighten) {
    ++aims_;
    waitingSince_ = -1.f;
    float tolerance = 0.5f, angle = 5.f;
    // The smaller of the two tolerances holds on both axes, however the stop is turned. Tolerances
    // of 1 and 2 m with a share of 0.6 give 0.6 m, and 0.42 m at a tighten of 0.7. Without an area
    // the defaults above stand.
    if (auto* area = stop.getComponentInChildren<BusStopAreaScript>(true)) {
        tolerance = std::min(area->tolarance.x, area->tolarance.y) * toleranceShare;
        angle = area->angleDifferenceTolarance * toleranceShare;
    }
    // The stop faces the way the bus stands in it; the area accepts either way round.
    pilot.setTarget(stop.transform().position(), stop.transform().eulerAngles().y, true, tolerance * tighten,
                    angle * tighten);
}

bool setMissionAutopilot(bool on) {
    platform::GameObject* bus = playersBus();
    if (!bus) return false;
    auto* pilot = bus->getComponent<platform::Autopilot>();
    auto* driver = bus->getComponent<MissionAutopilot>();
    if (on) {
        if (!pilot) pilot = bus->addComponent<platform::Autopilot>();
        if (!driver) driver = bus->addComponent<MissionAutopilot>();
        pilot->setOn(true);
        driver->setOn(true);
    } else {
        // Switching off leaves both components on the bus, and switching on again reuses them.
        if (pilot) {
            pilot->clearTarget();
            pilot->setOn(false);
        }
        if (driver) driver->setOn(false);
    }
    return true;
}

MissionAutopilot* missionAutopilot() {
    platform::GameObject* bus = playersBus();
    return bus ? bus->getComponent<MissionAutopilot>() : nullptr;
}

}  // namespace mission
