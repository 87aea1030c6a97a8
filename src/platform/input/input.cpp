/*
 * Records key, axis and control events and answers reads against a frame counter. Key events are
 * stamped with the number of the coming frame, and beginFrame() makes that number current, so a
 * read only compares stamps with frame_. Pointer deltas follow the same rhythm from pendingDeltas_
 * to frameDeltas_. vehicleControls() returns the scripted values alone or merges the keys with the
 * stored touch and gamepad states.
 */
#include <algorithm>
#include <cmath>

#include "platform/input.h"

namespace platform {

namespace {

// NaN is tested first because std::clamp would hand it back unchanged.
float clampRange(float v, float lo, float hi) { return std::isnan(v) ? 0.f : std::clamp(v, lo, hi); }

}  // namespace

VehicleControls VehicleControls::clamped() const {
    return {clampRange(throttle, 0, 1), clampRange(brake, 0, 1), clampRange(steer, -1, 1), clampRange(handbrake, 0, 1)};
}

Input& Input::get() { return Engine::current().ensureService<Input>(); }

void Input::beginFrame(Engine&) {
    ++frame_;
    frameDeltas_ = std::move(pendingDeltas_);
    // A moved-from map has unspecified contents, so it is cleared to keep old deltas from counting
    // twice.
    pendingDeltas_.clear();
}

void Input::pressKey(Key k) {
    if (k == Key::None || k == Key::Count) return;
    KeyState& s = key(k);
    // A new stamp here would make getKeyDown read true again while the key is merely held.
    if (s.held) return;  // key repeat
    s.held = true;
    // Pressed while frame_ is 4, the key gets stamp 5: getKeyDown reads true after the next
    // beginFrame() and false again once frame_ is 6.
    s.downFrame = frame_ + 1;
}

void Input::releaseKey(Key k) {
    if (k == Key::None || k == Key::Count) return;
    KeyState& s = key(k);
    if (!s.held) return;
    s.held = false;
    s.upFrame = frame_ + 1;
}

void Input::releaseAllKeys() {
    // Starts at 1 to skip Key::None. releaseKey() ignores keys that are not held, so only held
    // ones get an upFrame.
    for (size_t i = 1; i < keys_.size(); ++i) releaseKey(static_cast<Key>(i));
}

void Input::setAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }

// Deltas add up until the frame begins: 3 and then 4 read as 7.
void Input::addAxisDelta(std::string_view name, float delta) { pendingDeltas_[std::string(name)] += delta; }

void Input::setVehicleControls(const VehicleControls& controls) {
    scripted_ = controls.clamped();
    source_ = ControlSource::Script;
}

namespace {

bool inUse(const VehicleControls& c) { return c.throttle > 0 || c.brake > 0 || c.steer != 0 || c.handbrake > 0; }

}  // namespace

void Input::setTouchControls(const VehicleControls& controls) {
    touch_ = controls.clamped();
    // A device at rest is stored but leaves the source alone, so reports of all zeros do not end a
    // script.
    if (inUse(touch_)) source_ = ControlSource::Touch;
}

void Input::setGamepadControls(const VehicleControls& controls) {
    gamepad_ = controls.clamped();
    if (inUse(gamepad_)) source_ = ControlSource::Gamepad;
}

bool Input::getKey(Key k) const {
    if (k == Key::None || k == Key::Count) return false;
    // A press fed for the next frame already counts as held; a tap (press and release before the
    // frame) still reads as held in the frame of its getKeyDown.
    const KeyState& s = key(k);
    return s.held || s.downFrame == frame_;
}

bool Input::getKeyDown(Key k) const { return k != Key::None && k != Key::Count && key(k).downFrame == frame_; }

bool Input::getKeyUp(Key k) const { return k != Key::None && k != Key::Count && key(k).upFrame == frame_; }

float Input::keyAxis(Key n1, Key n2, Key p1, Key p2) const {
    // Opposite directions cancel to 0, and two keys for the same direction count once.
    float v = 0;
    if (getKey(p1) || getKey(p2)) v += 1;
    if (getKey(n1) || getKey(n2)) v -= 1;
    return v;
}

float Input::getAxis(std::string_view name) const {
    // The two keyboard names are answered first, so a value set for them with setAxis() is not
    // read here.
    if (name == "Horizontal") return keyAxis(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return keyAxis(Key::Down, Key::S, Key::Up, Key::W);
    std::string n(name);
    float v = 0;
    if (auto it = axes_.find(n); it != axes_.end()) v += it->second;
    if (auto it = frameDeltas_.find(n); it != frameDeltas_.end()) v += it->second;
    return v;
}

VehicleControls Input::vehicleControls() const {
    if (source_ == ControlSource::Script) return scripted_;
    VehicleControls c;
    c.throttle = (getKey(Key::Up) || getKey(Key::W)) ? 1.f : 0.f;
    c.brake = (getKey(Key::Down) || getKey(Key::S)) ? 1.f : 0.f;
    c.steer = keyAxis(Key::Left, Key::A, Key::Right, Key::D);
    c.handbrake = getKey(Key::Space) ? 1.f : 0.f;
    // Keys, touch and gamepad all count, whichever source_ names. Touch steering 0.3 and gamepad
    // -0.6 with no key held give -0.6; at equal size the earlier one stays, keys before touch
    // before gamepad.
    for (const VehicleControls* other : {&touch_, &gamepad_}) {
        c.throttle = std::max(c.throttle, other->throttle);
        c.brake = std::max(c.brake, other->brake);
        c.handbrake = std::max(c.handbrake, other->handbrake);
        if (std::fabs(other->steer) > std::fabs(c.steer)) c.steer = other->steer;
    }
    return c;
}

}  // namespace platform
