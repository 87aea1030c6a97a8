#include "mission/parking_guide.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "mission/BusStopAreaScript.h"
#include "mission/BusStopScript.h"
#include "mission/StartPointScript.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace mission {

namespace {

constexpr float kDoorSlide = 1.0f;  ///< m a door slides back along the body when it opens
constexpr float kDoorOut = 0.08f;   ///< m it stands out of the body while open

/// Tenths of a metre to move the bus, after an arrow that says which way as the driver sees it
/// (up: forward, down: back, left, right; no arrow when there), so the row needs no words:
/// "<up> 1.2 m", "0.0 m". `way` is the arrow of a positive move, `other` of a negative one.
std::string move(int tenths, const char* way, const char* other) {
    char buf[48];
    const int a = std::abs(tenths);
    std::snprintf(buf, sizeof buf, "%s%d.%d m", tenths > 0 ? way : tenths < 0 ? other : "", a / 10, a % 10);
    return buf;
}

constexpr const char* kForward = "\u25b2 ";
constexpr const char* kBack = "\u25bc ";
constexpr const char* kLeft = "\u25c0 ";
constexpr const char* kRight = "\u25b6 ";

void setRow(platform::Text* t, int& shown, int value, const std::string& text, bool ok, platform::Color okColor,
            platform::Color offColor) {
    if (!t) return;
    t->color = ok ? okColor : offColor;
    if (shown == value) return;  // the text is only rebuilt when the shown number changes
    shown = value;
    t->text = text;
}

}  // namespace

void ParkingGuide::start() {
    if (!sp) sp = platform::Engine::current().findObjectOfType<StartPointScript>();
    showReadout(false);
    if (platform::GameObject* b = banner.get()) b->setActive(false);
}

BusStopAreaScript* ParkingGuide::currentArea(StartPointScript& controller) const {
    const int i = controller.busStopIndex;
    if (i < 0 || i >= static_cast<int>(controller.busStops.size())) return nullptr;
    platform::GameObject* stop = controller.busStops[static_cast<size_t>(i)].get();
    if (!stop || !stop->activeInHierarchy()) return nullptr;
    auto* script = stop->getComponent<BusStopScript>();
    return script ? script->area.get() : nullptr;
}

void ParkingGuide::showReadout(bool on) {
    if (platform::GameObject* r = readout.get(); r && r->activeSelf() != on) r->setActive(on);
}

void ParkingGuide::update() {
    StartPointScript* controller = sp.get();
    if (!controller) return;
    platform::GameObject* bus = controller->bus.get();
    watchProgress(*controller, bus);
    if (bannerUntil_ >= 0 && platform::Time::timeDouble() >= bannerUntil_) {
        bannerUntil_ = -1;
        if (platform::GameObject* b = banner.get()) b->setActive(false);
        setDoors(doorsOpenOn_.get(), false);
    }
    fadeMarker(*controller);
    const platform::GameObject* results = controller->canvas.get();
    if (!bus || (results && results->activeInHierarchy())) {
        showReadout(false);
        return;
    }
    measure(*controller, *bus);
}

void ParkingGuide::measure(StartPointScript& controller, platform::GameObject& bus) {
    BusStopAreaScript* area = currentArea(controller);
    if (!area || area->closed) {
        showReadout(false);
        return;
    }
    const platform::Transform& at = area->transform();
    const auto* body = bus.getComponent<platform::Rigidbody>();
    const platform::Vec3 velocity = body ? body->velocity() : platform::Vec3::zero();
    fit_ = measureStop(*area, at.position(), at.eulerAngles().y, bus.transform().position(), bus.transform().eulerAngles().y, velocity);
    if (fit_.distance > showDistance) {
        showReadout(false);
        return;
    }
    showReadout(true);
    // The move that centres the bus, in the bus's own frame (it may stand either way round).
    const platform::Transform& bt = bus.transform();
    const float forwardSign = platform::dot(bt.forward(), fit_.alongAxis) >= 0 ? 1.f : -1.f;
    const float rightSign = platform::dot(bt.right(), fit_.acrossAxis) >= 0 ? 1.f : -1.f;
    const int alongT = static_cast<int>(std::lround(-fit_.along * forwardSign * 10.f));   // + forward
    const int acrossT = static_cast<int>(std::lround(-fit_.across * rightSign * 10.f));   // + right
    const int deg = static_cast<int>(std::lround(fit_.angle));
    const int kmh = static_cast<int>(std::lround(fit_.speed * 3.6f));
    setRow(along.get(), shownAlong_, alongT, move(alongT, kForward, kBack), fit_.alongOk(), okColor, offColor);
    setRow(across.get(), shownAcross_, acrossT, move(acrossT, kRight, kLeft), fit_.acrossOk(), okColor, offColor);
    setRow(angle.get(), shownAngle_, deg, std::to_string(deg) + "\u00b0", fit_.angleOk(), okColor, offColor);
    setRow(speed.get(), shownSpeed_, kmh, std::to_string(kmh) + " km/h", fit_.speedOk(), okColor, offColor);
}

void ParkingGuide::watchProgress(StartPointScript& controller, platform::GameObject* bus) {
    // A stop counted when the controller moved on to another one, or when it won while the bus
    // stood detected in the last stop (a skipped level wins with the stop still waiting).
    const int index = controller.busStopIndex;
    if (lastIndex_ >= 0 && index != lastIndex_ && !won_) {
        ++served_;
        stopDone(controller, bus, controller.isFreeMap ? served_ : lastIndex_ + 1);
    }
    lastIndex_ = index;
    const platform::GameObject* win = controller.winScreen.get();
    const bool winning = win && win->activeInHierarchy();
    if (winning && !won_) {
        won_ = true;
        BusStopAreaScript* area = currentArea(controller);
        if (area && area->disabled && !area->closed) {
            ++served_;
            stopDone(controller, bus, index + 1);
        }
    }
}

void ParkingGuide::stopDone(StartPointScript& controller, platform::GameObject* bus, int number) {
    if (platform::AudioSource* s = chime.get()) s->Play();
    if (platform::Text* t = bannerCount.get()) {
        t->text = std::to_string(number);
        if (!controller.isFreeMap) t->text += "/" + std::to_string(controller.busStops.size());
    }
    if (platform::GameObject* b = banner.get()) b->setActive(true);
    setDoors(bus, true);
    bannerUntil_ = platform::Time::timeDouble() + bannerSeconds;
}

void ParkingGuide::setDoors(platform::GameObject* bus, bool open) {
    // The doors are the bus's direct children "Door1", "Door2", ...; they slide back along the body.
    if (!bus) return;
    const bool isOpen = doorsOpenOn_.get() == bus;
    if (open == isOpen) return;
    const platform::Vec3 slide{kDoorOut, 0.f, -kDoorSlide};
    for (const auto& child : bus->children()) {
        if (child->name().rfind("Door", 0) != 0) continue;
        platform::Transform& t = child->transform();
        t.setLocalPosition(t.localPosition() + (open ? slide : -slide));
        // A door that carries a sound (the bus's air hiss) makes it each time the doors move.
        if (auto* sound = child->getComponent<platform::AudioSource>(); sound && sound->isActiveAndOn()) sound->Play();
    }
    doorsOpenOn_ = open ? bus->handle() : platform::Handle<platform::GameObject>();
}

void ParkingGuide::fadeMarker(StartPointScript& controller) {
    const platform::GameObject* cam = controller.camera.get();
    BusStopAreaScript* area = currentArea(controller);
    platform::GameObject* marker = area ? area->markerTransform.get() : nullptr;
    if (!cam || !marker || !marker->activeSelf()) return;
    auto* renderer = marker->getComponent<platform::MeshRenderer>();
    platform::Material* m = renderer ? renderer->material() : nullptr;
    if (!m) return;
    const float d = (marker->transform().position() - cam->transform().position()).length();
    const float span = std::max(0.01f, markerFadeFar - markerFadeNear);
    m->color.a = platform::clamp01((d - markerFadeNear) / span);
    renderer->visible = m->color.a > 0.02f;
}

void ParkingGuide::reflect(platform::Reflect<ParkingGuide>& r) {
    r.field("sp", &ParkingGuide::sp)
        .field("showDistance", &ParkingGuide::showDistance)
        .field("readout", &ParkingGuide::readout)
        .field("along", &ParkingGuide::along)
        .field("across", &ParkingGuide::across)
        .field("angle", &ParkingGuide::angle)
        .field("speed", &ParkingGuide::speed)
        .field("okColor", &ParkingGuide::okColor)
        .field("offColor", &ParkingGuide::offColor)
        .field("banner", &ParkingGuide::banner)
        .field("bannerCount", &ParkingGuide::bannerCount)
        .field("bannerSeconds", &ParkingGuide::bannerSeconds)
        .field("chime", &ParkingGuide::chime)
        .field("markerFadeNear", &ParkingGuide::markerFadeNear)
        .field("markerFadeFar", &ParkingGuide::markerFadeFar);
}

}  // namespace mission
