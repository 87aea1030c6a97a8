#include "mission/StartPointScript.h"

#include <string>

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "data/level_catalog.h"
#include "garage/bus_paint.h"
#include "mission/BusStopAreaScript.h"
#include "mission/BusStopScript.h"
#include "mission/LifeScript.h"
#include "mission/SensorScript.h"
#include "mission/vehicle_link.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "publisher/AdManager.h"
#include "publisher/AdsSystem.h"

using platform::GameObject;

platform::Handle<StartPointScript> StartPointScript::activeScript;

namespace {
constexpr const char* kTag = "StartPointScript";
constexpr float kCollideGrace = 2.f;  ///< s of game time after a costly collision in which others are free
constexpr float kExtraTime = 30.f;    ///< s added by GiveExtraTime

float now() { return platform::Time::time(); }

void setActive(const platform::Handle<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->setActive(active);
}
}  // namespace

// ---- level start ----

void StartPointScript::start() {
    activeScript = this;
    if (SpawnBus) spawnBus();
    if (GameObject* b = bus.get()) b->transform().setPositionAndRotation(transform().position(), transform().rotation());
    handBusToVehicleKit();
    if (GameObject* cam = camera.get()) arrow = cam->findChild("arrow");

    if (life != 0) {
        life = life * Database::Instance().LifeRate();
        if (GameObject* b = bus.get()) b->addComponent<LifeScript>()->sp = this;
        lifemax = life;
        UpdateLifes();
    }

    // The start point's own mesh only marks the spot in the editor.
    if (auto* mesh = getComponent<platform::MeshRenderer>()) mesh->visible = false;

    if (time != 0.f) {
        invoke("TimeOut", time);
        endingTime = now() + time;
    }

    for (size_t i = 0; i < busStops.size(); ++i) {
        GameObject* stopObject = busStops[i].get();
        if (!stopObject) {
            platform::logError(kTag, gameObject().path() + ": busStops[" + std::to_string(i) + "] is empty");
            continue;
        }
        if (BusStopScript* stop = stopObject->getComponent<BusStopScript>()) {
            stop->startPoint = &gameObject();
            stop->id = static_cast<int>(i);
        } else {
            platform::logError(kTag, gameObject().path() + ": busStops[" + std::to_string(i) + "] (" + stopObject->path() +
                                         ") has no BusStopScript");
        }
        stopObject->setActive(false);
    }
    invoke("ActivateFirstBusStop", 1.f);

    if (isFreeMap) {
        firstGain = gain;
        gain = 0;
        if (busStops.size() < 2)
            platform::logError(kTag, gameObject().path() + ": a free-roam map needs at least two busStops, it has " +
                                         std::to_string(busStops.size()));
    }
}

void StartPointScript::spawnBus() {
    int index = Database::Instance().CurrentBus();
    if (index < 0 || index >= static_cast<int>(GameConfigs::Busses.size())) {
        platform::logError(kTag, "CurrentBus " + std::to_string(index) + " is not a bus of the catalogue; no bus spawned");
        return;
    }
    auto& engine = platform::Engine::current();
    const GameObject* templ = engine.loadResource(GameConfigs::Busses[static_cast<size_t>(index)]);
    if (!templ) return;  // the engine has logged which resource is missing
    GameObject& spawned = engine.instantiate(*templ);
    bus = &spawned;
    Database& db = Database::Instance();
    garage::paintBus(spawned, db.CurrentBusMaterialIndex(), db.CurrentBusMaterialIsTexture());
}

void StartPointScript::handBusToVehicleKit() {
    GameObject* b = bus.get();
    if (!b) return;
    mission::enableVehicle(*b);
    if (GameObject* cam = camera.get()) mission::followWithCamera(*cam, *b);
}

// ---- every frame ----

void StartPointScript::update() {
    GameObject* a = arrow.get();
    if (!a || busStopIndex < 0 || busStopIndex >= static_cast<int>(busStops.size())) return;
    GameObject* stop = busStops[static_cast<size_t>(busStopIndex)].get();
    if (!stop) return;
    platform::Vec3 target = stop->transform().position();
    if (platform::distance(a->transform().position(), target) > arrow_dist) {
        a->setActive(true);
        a->transform().lookAt(target);
    } else {
        a->setActive(false);
    }
}

// ---- lives ----

void StartPointScript::UpdateLifes() {
    // Levels without lives may have no display; the operations that refill lives still run there.
    if (platform::Text* t = lifetext.get()) t->text = std::to_string(lifemax - life) + "/" + std::to_string(lifemax);
}

void StartPointScript::collide() {
    // A bus that keeps rolling into things behind a result panel costs nothing more.
    if (outcome != Outcome::playing) return;
    if (lastCollide + kCollideGrace > now()) return;
    lastCollide = now();
    life = life - 1;
    UpdateLifes();
    if (life <= 0) Lose();
}

void StartPointScript::GameVideoCallBack() {
    continueAfterLoss();
    life = lifemax;
    UpdateLifes();
}

void StartPointScript::StartEngine() {
    if (GameObject* b = bus.get()) mission::startVehicleEngine(*b);
}

// ---- time ----

float StartPointScript::getRemainingTime() const { return endingTime - now(); }

bool StartPointScript::timeRanOut() const { return endingTime != 0.f && getRemainingTime() <= 0.f; }

void StartPointScript::TimeOut() {
    if (outcome == Outcome::won) return;  // the chain ends with the level
    float remaining = endingTime - now();
    if (remaining > 0.f) {
        invoke("TimeOut", remaining);  // the limit was extended since this check was scheduled
        return;
    }
    // Already lost (a crash): the panels stay as they are. The chain ends here; extra time given to
    // go on starts a new one.
    if (outcome == Outcome::lost) return;
    platform::log(kTag, "Suren bitti yavrum  ");
    loseFor(Reason::timesup);
}

void StartPointScript::GiveExtraTime() {
    platform::Time::setTimeScale(1.f);
    setActive(loseScreen, false);
    continueAfterLoss();
    if (endingTime == 0.f) return;  // no limit in this level: nothing to extend, nothing to time out
    endingTime = endingTime + kExtraTime;
    // A pending check re-schedules itself against the new ending time; a second chain would only
    // end the level twice at the same moment.
    if (!isInvoking("TimeOut")) invoke("TimeOut", kExtraTime);
}

// ---- stops ----

BusStopScript* StartPointScript::stopAt(int index) const {
    if (index < 0 || index >= static_cast<int>(busStops.size())) return nullptr;
    GameObject* o = busStops[static_cast<size_t>(index)].get();
    return o ? o->getComponent<BusStopScript>() : nullptr;
}

void StartPointScript::activateStop(int index) {
    if (index < 0 || index >= static_cast<int>(busStops.size())) return;
    GameObject* o = busStops[static_cast<size_t>(index)].get();
    if (!o) return;
    o->setActive(true);  // a first activation lets the stop find its area
    if (BusStopScript* stop = o->getComponent<BusStopScript>()) {
        stop->enabled = true;
        if (BusStopAreaScript* area = stop->area.get()) area->Activate();
    }
}

void StartPointScript::ActivateFirstBusStop() { activateStop(busStopIndex); }

void StartPointScript::NextStop(BusStopScript& stop, BusStopAreaScript& area) {
    // Behind a result panel the bus may still be driven into a stop: that wins or pays nothing.
    if (outcome != Outcome::playing) return;
    if (stop.id != busStopIndex) return;
    int n = static_cast<int>(busStops.size());

    if (isFreeMap) {
        // Any stop but the one just reached, uniformly: draw among the n - 1 others.
        if (n >= 2) {
            int draw = platform::rng().range(0, n - 1);
            busStopIndex = draw >= stop.id ? draw + 1 : draw;
        }
        time = (endingTime - now()) + static_cast<float>(timeGain);
        endingTime = now() + time;
        gain = gain + firstGain;
        Database& db = Database::Instance();
        db.Gold(db.Gold() + firstGain * db.GoldRate());
        db.Save();
        if (n < 2) {
            // Level-data error reported at start: there is no other stop to send the bus to.
            stop.enabled = false;
            area.Deactivate();
            return;
        }
    } else {
        busStopIndex = stop.id + 1;
        if (busStopIndex == n) {
            busStopIndex = stop.id;
            Win();
            return;
        }
    }

    stop.enabled = false;
    area.Deactivate();
    activateStop(busStopIndex);
    if (busStopIndex > 0) setActive(busStops[static_cast<size_t>(busStopIndex - 1)], false);
    platform::log(kTag, "Sonraki durağa başarıyla geçtik : " + std::to_string(busStopIndex));
}

// ---- outcome ----

SensorScript* StartPointScript::busSensor() const {
    GameObject* b = bus.get();
    return b ? b->getComponentInChildren<SensorScript>(true) : nullptr;
}

void StartPointScript::setBusSensorMute(bool muted) {
    if (SensorScript* s = busSensor()) s->mute = muted;
}

void StartPointScript::showText(GameObject* holder, const std::string& text) {
    if (!holder) return;
    if (auto* t = holder->getComponent<platform::Text>()) t->text = text;
}

void StartPointScript::Win() {
    if (outcome == Outcome::won) return;
    outcome = Outcome::won;
    if (GameObject* b = bus.get()) mission::setVehicleInputControl(*b, false);
    setBusSensorMute(true);

    Database& db = Database::Instance();
    int paid = gain * db.GoldRate();
    if (skipping) {
        paid = 0;
        skipping = false;
    }
    db.Gold(db.Gold() + paid);

    setActive(canvas, true);
    setActive(winScreen, true);
    showText(winScreenGainText.get(), std::to_string(paid));
    setActive(camera, true);
    platform::log(kTag, "kazandın");

    const std::optional<std::string_view> next = playerdata::levelOpenedByWinning(playerdata::loadingLevel());
    if (!next) return;
    (void)db.addLevel(*next);  // an already open level still counts as opened
    showText(newLevel.get(), std::string(*next));
    AdManager::instance().ShowYuanSheng(false);
}

void StartPointScript::Lose() { loseFor(Reason::lose); }

void StartPointScript::loseFor(Reason why) {
    // A level lost once is not lost again over its own panel (no second interstitial, no change of
    // panel), and a won level stays won.
    if (outcome != Outcome::playing) return;
    outcome = Outcome::lost;
    // Each loss sets its own reason, so a later loss of another kind never shows the old panels.
    reason = why;
    if (GameObject* b = bus.get()) {
        auto* body = b->getComponent<platform::Rigidbody>();
        if (!body) body = b->getComponentInChildren<platform::Rigidbody>(true);
        if (body) body->setVelocity(platform::Vec3::zero());
    }
    setBusSensorMute(true);

    setActive(canvas, true);
    setActive(loseScreen, true);
    for (LoseReason* panel : platform::Engine::current().findObjectsOfType<LoseReason>()) panel->Set(reason);
    showText(loseScreenGainText.get(), std::to_string(gain));

    platform::log(kTag, "kaybettin");
    AdManager::instance().ShowYuanSheng(false);
}

void StartPointScript::SkipLevel() {
    if (outcome == Outcome::won) return;
    platform::log(kTag, "### Level Skipping ###");
    setActive(loseScreen, false);
    skipping = true;
    Win();
}

void StartPointScript::continueAfterLoss() {
    if (outcome == Outcome::lost) outcome = Outcome::playing;
}

void StartPointScript::ResetGame() {
    continueAfterLoss();
    setActive(loseScreen, false);
    setBusSensorMute(false);
    if (AdsSystem* ads = AdsSystem::Instance.get()) ads->Hide("banner");
    life = lifemax;
    UpdateLifes();
    if (time != 0.f) GiveExtraTime();
}

void StartPointScript::reflect(platform::Reflect<StartPointScript>& r) {
    r.field("SpawnBus", &StartPointScript::SpawnBus)
        .field("time", &StartPointScript::time)
        .field("gain", &StartPointScript::gain)
        .field("firstGain", &StartPointScript::firstGain)
        .field("isFreeMap", &StartPointScript::isFreeMap)
        .field("timeGain", &StartPointScript::timeGain)
        .field("life", &StartPointScript::life)
        .field("lifemax", &StartPointScript::lifemax)
        .field("lifetext", &StartPointScript::lifetext)
        .field("camera", &StartPointScript::camera)
        .field("canvas", &StartPointScript::canvas)
        .field("busStops", &StartPointScript::busStops)
        .field("busStopIndex", &StartPointScript::busStopIndex)
        .field("endingTime", &StartPointScript::endingTime)
        .field("bus", &StartPointScript::bus)
        .field("arrow_dist", &StartPointScript::arrow_dist)
        .field("lastCollide", &StartPointScript::lastCollide)
        .field("loseScreen", &StartPointScript::loseScreen)
        .field("winScreen", &StartPointScript::winScreen)
        .field("winScreenGainText", &StartPointScript::winScreenGainText)
        .field("loseScreenGainText", &StartPointScript::loseScreenGainText)
        .field("newLevel", &StartPointScript::newLevel)
        .field("skipping", &StartPointScript::skipping)
        .field("reason", &StartPointScript::reason)
        .op("UpdateLifes", &StartPointScript::UpdateLifes)
        .op("StartEngine", &StartPointScript::StartEngine)
        .op("collide", &StartPointScript::collide)
        .op("Lose", &StartPointScript::Lose)
        .op("GameVideoCallBack", &StartPointScript::GameVideoCallBack)
        .op("getRemainingTime", &StartPointScript::getRemainingTime)
        .op("TimeOut", &StartPointScript::TimeOut)
        .op("ActivateFirstBusStop", &StartPointScript::ActivateFirstBusStop)
        .op("Win", &StartPointScript::Win)
        .op("SkipLevel", &StartPointScript::SkipLevel)
        .op("ResetGame", &StartPointScript::ResetGame)
        .op("GiveExtraTime", &StartPointScript::GiveExtraTime);
}
