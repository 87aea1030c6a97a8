#pragma once
// The on-screen driving controls of a level: each control is an element that fingers hold
// (several at once: steer with one thumb, press a pedal with the other), and TouchControls turns
// what is held into the vehicle input's touch source (platform::Input::setTouchControls) every
// frame. Which steering is offered follows the player's stored `ControllerType`.
//
//   TouchButton   a held control: a pedal, the handbrake, or a steering button
//   TouchWheel    a wheel the thumb drags sideways: the finger's offset from the wheel's centre
//                 is the steering, with a dead zone in the middle and full lock before the rim
//   TouchControls the set: steering by type, pedals, the forward / reverse toggle
//
// Tilt steers only where a sensor is: without one (a desktop, or a sensor gone away) the wheel
// is shown instead and a notice says so for a few seconds: at the first level of a session, and
// again whenever a sensor goes away mid-level. A sensor that comes (back) takes over again.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace platform {
class Text;
class Image;
}  // namespace platform

namespace mission {

/// Values of the stored `ControllerType`, in the order the options' driving tab offers them.
enum class SteeringType { Buttons = 0, Wheel = 1, Tilt = 2 };

class TouchButton : public platform::Component {
public:
    float pressedAlpha = 0.95f;   ///< opacity of the control's image while held
    float releasedAlpha = 0.55f;  ///< and while not

    bool held() const { return held_; }

    void start() override;
    void onPointerDown(const platform::PointerEvent& event) override;
    void onPointerUp(const platform::PointerEvent& event) override;
    void onDisable() override;

    static void reflect(platform::Reflect<TouchButton>& r);

private:
    void show();
    bool held_ = false;
};

class TouchWheel : public platform::Component {
public:
    float deadZone = 0.12f;  ///< fraction of the half width around the centre that steers nothing
    float fullLock = 0.85f;  ///< fraction of the half width at which the steering is full
    platform::Handle<platform::GameObject> knob;  ///< moved sideways with the steering (optional)

    /// -1 (left) .. 1 (right) from where the holding finger stands now; 0 when none holds the wheel.
    float steer() const;
    bool held() const { return pointer_ >= 0; }

    /// Steering for a finger `offset` half widths right of the centre (negative: left).
    static float steerFor(float offset, float deadZone, float fullLock);

    void update() override;
    void onPointerDown(const platform::PointerEvent& event) override;
    void onPointerUp(const platform::PointerEvent& event) override;
    void onDisable() override;

    static void reflect(platform::Reflect<TouchWheel>& r);

private:
    void showKnob(float steer);
    int pointer_ = -1;
};

class TouchControls : public platform::Component {
public:
    platform::Handle<platform::GameObject> wheelGroup;    ///< shown for the wheel type (and tilt without a sensor)
    platform::Handle<platform::GameObject> buttonsGroup;  ///< shown for the buttons type
    platform::Handle<TouchWheel> wheel;
    platform::Handle<TouchButton> left;
    platform::Handle<TouchButton> right;
    platform::Handle<TouchButton> throttle;
    platform::Handle<TouchButton> brake;
    platform::Handle<TouchButton> handbrake;
    /// The gear the bus is in ("D", "R"), whichever input put it there; "D>R" while the toggle asks
    /// for the other way and the bus has not turned round yet (it does at its next standstill).
    platform::Handle<platform::Text> gearLabel;
    bool reverse = false;  ///< the toggle stands at R: the pedals drive backwards
    float tiltFullLock = 0.5f;                   ///< tilt axis value that steers fully
    /// Shown for `noTiltSeconds` when tilt is the stored type and the device has no tilt sensor:
    /// says the wheel (and the arrow keys) steer instead.
    platform::Handle<platform::GameObject> noTiltNotice;
    float noTiltSeconds = 6.f;  ///< s of game time the notice stays up
    /// Panels over the controls (the result canvas, the pause panel): while one shows, every held
    /// control lets go and the controls drive nothing.
    std::vector<platform::Handle<platform::GameObject>> covers;

    void start() override;
    void update() override;
    void onDisable() override;

    /// Flips the gear toggle between D and R. The toggle also follows the gearbox whenever the
    /// bus turns round by any other input (the keyboard, a gamepad), so the pedals drive the way
    /// the label says.
    void ToggleGear();
    /// Shows the steering of the stored control type (again after it changed).
    void ApplyControllerType();

    SteeringType steering() const { return steering_; }
    /// One of `covers` shows.
    bool covered() const;
    /// What the held controls ask of the bus now. `direction`: the way the gearbox drives now
    /// (+1, -1); `standing`: the bus is at a standstill.
    platform::VehicleControls compose(int direction, bool standing) const;

    static void reflect(platform::Reflect<TouchControls>& r);

    /// The gear label for the gearbox's `direction` (+1, -1, 0) and the toggle's choice.
    static std::string gearText(int direction, bool reverse);

    /// The notice has been shown in this run of the game (later levels then say nothing).
    static bool noTiltTold;

private:
    void chooseSteering(bool sensorLost);
    void followGear(int direction);

    SteeringType steering_ = SteeringType::Wheel;
    float noticeLeft_ = 0.f;   ///< s the notice stays up yet
    bool tiltChosen_ = false;  ///< the stored type is tilt
    bool hadSensor_ = false;   ///< a tilt sensor was there when the steering was chosen last
    int gearDirection_ = 1;    ///< the gearbox's direction seen last (+1, -1, 0)
};

}  // namespace mission
