/*
 * Keeps one signed gear and turns the two pedals into drive and brake for each step. Gear changes,
 * whether from the shift calls or from update itself, go through changeTo, which starts a pause
 * that update counts down with the drive cut. The exception is setMode, which may leave neutral
 * without a pause.
 */
#include "platform/vehicle/gearbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

std::vector<std::string_view> enumNames(GearboxMode) { return {"Manual", "Automatic", "SemiAutomatic"}; }

void Gearbox::setMode(GearboxMode m) {
    mode_ = m;
    // The throttle can't lead out of neutral in this mode, because gear 0 already counts as
    // forwards when update picks the pedals.
    if (m == GearboxMode::SemiAutomatic && gear_ == 0) gear_ = 1;
}

void Gearbox::changeTo(int gear) {
    // update asks for the automatic gear at each step, so restarting the timer for an unchanged
    // gear would cut the drive for good.
    if (gear == gear_) return;
    gear_ = gear;
    shiftTimer_ = settings.shiftTime;
}

void Gearbox::shiftUp(float speed) {
    if (mode_ == GearboxMode::Manual) {
        if (gear_ < settings.gears) changeTo(gear_ + 1);
    } else if (mode_ == GearboxMode::Automatic) {
        // From neutral the gear is matched to the speed: at 12 m/s with 4 gears and a top speed of
        // 22 m/s, third goes in directly.
        if (gear_ < 0) changeTo(0);
        else if (gear_ == 0) changeTo(autoGear(std::max(0.f, speed)));
    }
}

void Gearbox::shiftDown(float speed) {
    bool still = std::fabs(speed) < settings.standstill;
    if (mode_ == GearboxMode::Manual) {
        // Reverse is reached only from neutral and at a standstill.
        if (gear_ > 0 || (gear_ == 0 && still)) changeTo(gear_ - 1);
    } else if (mode_ == GearboxMode::Automatic) {
        if (gear_ > 0) changeTo(0);
        else if (gear_ == 0 && still) changeTo(-1);
    }
}

float Gearbox::gearTopSpeed() const {
    if (gear_ <= 0) return settings.topSpeed;
    return settings.topSpeed * static_cast<float>(gear_) / static_cast<float>(std::max(1, settings.gears));
}

int Gearbox::autoGear(float speed) const {
    // Up at 90 % of a gear's band, down at 70 % of the band below: no hunting between two gears.
    float band = settings.topSpeed / static_cast<float>(std::max(1, settings.gears));
    // With bands of 5.5 m/s, first changes up above 4.95 m/s and second changes down below 3.85
    // m/s. One call may pass several gears.
    int g = std::max(1, gear_);
    while (g < settings.gears && speed > band * g * 0.9f) ++g;
    while (g > 1 && speed < band * (g - 1) * 0.7f) --g;
    return g;
}

Gearbox::Output Gearbox::update(float throttle, float brake, float speed, float dt) {
    throttle = std::clamp(throttle, 0.f, 1.f);
    brake = std::clamp(brake, 0.f, 1.f);
    bool still = std::fabs(speed) < settings.standstill;
    Output out;

    if (mode_ == GearboxMode::SemiAutomatic) {
        // The pedal that points the other way, held at a standstill, turns the direction round.
        float other = gear_ >= 0 ? brake : throttle;
        float same = gear_ >= 0 ? throttle : brake;
        // Pressing both pedals, or moving off, starts the wait again from zero.
        if (still && other > 0.1f && same < 0.1f) {
            holdTimer_ += dt;
            if (holdTimer_ >= settings.directionDelay) {
                changeTo(gear_ >= 0 ? -1 : 1);
                holdTimer_ = 0;
            }
        } else {
            holdTimer_ = 0;
        }
        // The gear is read again here, so after a turn-round the held pedal already counts as
        // drive, not brake.
        out.drive = gear_ >= 0 ? throttle : brake;
        out.brake = gear_ >= 0 ? brake : throttle;
    } else {
        out.drive = gear_ != 0 ? throttle : 0.f;
        out.brake = brake;
    }
    if (mode_ != GearboxMode::Manual && gear_ > 0) changeTo(autoGear(speed));

    if (shiftTimer_ > 0) {
        // A change made in this same step is already paused here. The brake keeps working
        // throughout.
        shiftTimer_ = std::max(0.f, shiftTimer_ - dt);
        out.shifting = true;
        out.drive = 0;
    }
    out.direction = direction();
    return out;
}

}  // namespace platform
