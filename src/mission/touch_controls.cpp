#include "mission/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "data/Database.h"
#include "mission/StartPointScript.h"
#include "platform/object.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace mission {

namespace {
constexpr float kStanding = 0.3f;  ///< m/s below which the brake pedal holds the bus instead of braking
}

// ---- TouchButton ----

void TouchButton::start() { show(); }

void TouchButton::show() {
    if (auto* img = getComponent<platform::Image>()) img->color.a = held_ ? pressedAlpha : releasedAlpha;
}

void TouchButton::onPointerDown(const platform::PointerEvent&) {
    held_ = true;
    show();
}

void TouchButton::onPointerUp(const platform::PointerEvent&) {
    held_ = false;
    show();
}

void TouchButton::onDisable() {
    held_ = false;
    show();
}

void TouchButton::reflect(platform::Reflect<TouchButton>& r) {
    r.field("pressedAlpha", &TouchButton::pressedAlpha).field("releasedAlpha", &TouchButton::releasedAlpha);
}

// ---- TouchWheel ----

float TouchWheel::steerFor(float offset, float deadZone, float fullLock) {
    const float a = std::fabs(offset);
    if (a <= deadZone) return 0.f;
    const float span = std::max(0.01f, fullLock - deadZone);
    return std::copysign(std::min(1.f, (a - deadZone) / span), offset);
}

float TouchWheel::steer() const {
    if (pointer_ < 0) return 0.f;
    const auto at = platform::uiInput().pointerPosition(pointer_);
    const auto* rt = getComponent<platform::RectTransform>();
    if (!at || !rt || platform::uiInput().pressed(pointer_) != &gameObject()) return 0.f;
    const platform::Rect r = rt->screenRect();
    return steerFor((at->x - r.center().x) / std::max(1.f, r.width() * 0.5f), deadZone, fullLock);
}

void TouchWheel::showKnob(float s) {
    platform::GameObject* k = knob.get();
    auto* krt = k ? k->getComponent<platform::RectTransform>() : nullptr;
    auto* rt = getComponent<platform::RectTransform>();
    if (!krt || !rt) return;
    // The knob's offsets are canvas units of the wheel's own rectangle. It follows the finger up
    // to full lock, but never further than the wheel's edge: a knob wider than the rim's margin
    // stops with its side on the edge.
    const float half = rt->rect().width() * 0.5f;
    const float travel = std::max(0.f, std::min(half * fullLock, half - krt->rect().width() * 0.5f));
    krt->setAnchoredPosition({s * travel, krt->anchoredPosition().y});
}

void TouchWheel::update() {
    // A finger whose release we never heard of (the element was hidden meanwhile) lets go.
    if (pointer_ >= 0 && platform::uiInput().pressed(pointer_) != &gameObject()) pointer_ = -1;
    showKnob(steer());
}

void TouchWheel::onPointerDown(const platform::PointerEvent& e) { pointer_ = e.pointerId; }

void TouchWheel::onPointerUp(const platform::PointerEvent& e) {
    if (e.pointerId == pointer_) pointer_ = -1;
}

void TouchWheel::onDisable() { pointer_ = -1; }

void TouchWheel::reflect(platform::Reflect<TouchWheel>& r) {
    r.field("deadZone", &TouchWheel::deadZone).field("fullLock", &TouchWheel::fullLock).field("knob", &TouchWheel::knob);
}

// ---- TouchControls ----

bool TouchControls::noTiltTold = false;

void TouchControls::start() { ApplyControllerType(); }

void TouchControls::ApplyControllerType() { chooseSteering(false); }

void TouchControls::chooseSteering(bool sensorLost) {
    int type = Database::Instance().ControllerType();
    steering_ = type == 0 ? SteeringType::Buttons : type == 2 ? SteeringType::Tilt : SteeringType::Wheel;
    tiltChosen_ = steering_ == SteeringType::Tilt;
    hadSensor_ = platform::Input::get().tilt().has_value();
    // Tilt where the device has no sensor (a desktop) steers with the wheel instead, and says so:
    // once per run of the game (a desktop player need not read it in every level), and whenever
    // a sensor that steered goes away.
    const bool noSensor = tiltChosen_ && !hadSensor_;
    if (noSensor) steering_ = SteeringType::Wheel;
    if (!noSensor) noticeLeft_ = 0.f;
    else if (sensorLost || !noTiltTold) noticeLeft_ = noTiltSeconds;
    if (noSensor) noTiltTold = true;
    if (platform::GameObject* g = wheelGroup.get()) g->setActive(steering_ == SteeringType::Wheel);
    if (platform::GameObject* g = buttonsGroup.get()) g->setActive(steering_ == SteeringType::Buttons);
    if (platform::GameObject* n = noTiltNotice.get()) n->setActive(noticeLeft_ > 0.f);
}

bool TouchControls::covered() const {
    for (const auto& c : covers)
        if (const platform::GameObject* o = c.get(); o && o->activeInHierarchy()) return true;
    return false;
}

std::string TouchControls::gearText(int direction, bool reverse) {
    const char* in = direction < 0 ? "R" : direction == 0 ? "N" : "D";
    const bool asked = direction != 0 && reverse != (direction < 0);
    return asked ? std::string(in) + ">" + (reverse ? "R" : "D") : std::string(in);
}

void TouchControls::ToggleGear() {
    reverse = !reverse;
    followGear(gearDirection_);
}

void TouchControls::followGear(int direction) {
    // The bus turned round by some input: the toggle goes with it.
    if (direction != gearDirection_ && direction != 0) reverse = direction < 0;
    gearDirection_ = direction;
    if (platform::Text* t = gearLabel.get()) {
        std::string shown = gearText(direction, reverse);
        if (t->text != shown) t->text = std::move(shown);
    }
}

platform::VehicleControls TouchControls::compose(int direction, bool standing) const {
    platform::VehicleControls c;
    const auto isHeld = [](const platform::Handle<TouchButton>& b) {
        const TouchButton* p = b.get();
        return p && p->held();
    };
    switch (steering_) {
    case SteeringType::Wheel:
        if (const TouchWheel* w = wheel.get()) c.steer = w->steer();
        break;
    case SteeringType::Tilt:
        if (auto tilt = platform::Input::get().tilt()) c.steer = std::clamp(*tilt / std::max(0.01f, tiltFullLock), -1.f, 1.f);
        break;
    case SteeringType::Buttons: c.steer = (isHeld(right) ? 1.f : 0.f) - (isHeld(left) ? 1.f : 0.f); break;
    }
    // The gearbox takes the direction from the pedals at a standstill (the brake held there
    // selects reverse), so the pedal that drives the chosen way is the throttle in D and the brake
    // in R. Moving the other way, that same pedal brakes first.
    if (isHeld(throttle)) (reverse ? c.brake : c.throttle) = 1.f;
    if (isHeld(brake)) {
        // The brake pedal only ever stops the bus: at a standstill it holds it with the handbrake,
        // which never turns the gearbox round.
        if (standing) c.handbrake = 1.f;
        else (direction >= 0 ? c.brake : c.throttle) = 1.f;
    }
    if (isHeld(handbrake)) c.handbrake = 1.f;
    return c;
}

void TouchControls::update() {
    // A tilt sensor plugged in or gone: steer by tilt again, or fall back to the wheel.
    if (tiltChosen_ && platform::Input::get().tilt().has_value() != hadSensor_) chooseSteering(hadSensor_);
    if (noticeLeft_ > 0.f) {
        noticeLeft_ -= platform::Time::deltaTime();
        if (noticeLeft_ <= 0.f)
            if (platform::GameObject* n = noTiltNotice.get()) n->setActive(false);
    }
    int direction = 1;
    bool standing = true;
    if (StartPointScript* controller = StartPointScript::activeScript.get())
        if (platform::GameObject* bus = controller->bus.get())
            if (auto* v = bus->getComponent<platform::VehicleController>()) {
                direction = v->direction();
                standing = std::fabs(v->forwardSpeed()) < kStanding;
            }
    followGear(direction);
    if (covered()) {
        platform::Input::get().setTouchControls({});
        return;
    }
    platform::Input::get().setTouchControls(compose(direction, standing));
}

void TouchControls::onDisable() { platform::Input::get().setTouchControls({}); }

void TouchControls::reflect(platform::Reflect<TouchControls>& r) {
    r.field("wheelGroup", &TouchControls::wheelGroup)
        .field("buttonsGroup", &TouchControls::buttonsGroup)
        .field("wheel", &TouchControls::wheel)
        .field("left", &TouchControls::left)
        .field("right", &TouchControls::right)
        .field("throttle", &TouchControls::throttle)
        .field("brake", &TouchControls::brake)
        .field("handbrake", &TouchControls::handbrake)
        .field("gearLabel", &TouchControls::gearLabel)
        .field("reverse", &TouchControls::reverse)
        .field("tiltFullLock", &TouchControls::tiltFullLock)
        .field("noTiltNotice", &TouchControls::noTiltNotice)
        .field("noTiltSeconds", &TouchControls::noTiltSeconds)
        .field("covers", &TouchControls::covers)
        .op("ToggleGear", &TouchControls::ToggleGear)
        .op("ApplyControllerType", &TouchControls::ApplyControllerType);
}

}  // namespace mission
