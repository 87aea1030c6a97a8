/*
 * Feeds the gearbox pedals and speeds and checks the gear, the direction and the drive and brake
 * it puts out. Speed is only an input here, so a test can set standstill or motion at will. The
 * gearbox keeps its gear between calls, so each step builds on the one before.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/gearbox.h"

namespace {

using platform::Gearbox;
using platform::GearboxMode;

/// Runs the gearbox for `seconds` at a fixed speed.
Gearbox::Output hold(Gearbox& g, float throttle, float brake, float speed, float seconds) {
    Gearbox::Output out;
    // The small margin stops rounding in t from adding an extra step: 0.3 s is meant to be 15
    // steps.
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) out = g.update(throttle, brake, speed, 0.02f);
    return out;
}

TEST(Gearbox, SemiAutomaticPedalsTurnTheDirectionRoundOnlyAtAStandstill) {
    Gearbox g;
    g.setMode(GearboxMode::SemiAutomatic);
    EXPECT_EQ(hold(g, 0, 1, 5.f, 2.f).direction, 1) << "braking while moving just brakes";
    auto braking = hold(g, 0, 1, 0.f, 0.3f);
    EXPECT_EQ(braking.direction, 1) << "not before the delay";
    EXPECT_EQ(braking.brake, 1.f);
    // 0.3 s was too short; with this the pedal has been held for over 0.5 s.
    hold(g, 0, 1, 0.f, 0.25f);
    EXPECT_EQ(g.gear(), -1);
    auto reversing = hold(g, 0, 0.7f, 0.f, 0.5f);
    EXPECT_EQ(reversing.direction, -1);
    EXPECT_FLOAT_EQ(reversing.drive, 0.7f) << "in reverse the brake pedal drives";
    auto slowing = g.update(1, 0, -2.f, 0.02f);
    EXPECT_EQ(slowing.brake, 1.f) << "and the throttle brakes";
    EXPECT_EQ(slowing.drive, 0.f);
    hold(g, 1, 0, 0.f, 0.6f);
    EXPECT_EQ(g.gear(), 1);
}

TEST(Gearbox, ForwardGearsChangeWithSpeedWithAPauseInTheDrive) {
    Gearbox g;  // automatic, 4 gears to 22 m/s
    EXPECT_EQ(hold(g, 1, 0, 2.f, 1.f).drive, 1.f);
    EXPECT_EQ(g.gear(), 1);
    // First gear tops out at 22 / 4 = 5.5 m/s, so 6 m/s calls for second.
    auto shifting = g.update(1, 0, 6.f, 0.02f);
    EXPECT_EQ(g.gear(), 2);
    EXPECT_TRUE(shifting.shifting);
    EXPECT_EQ(shifting.drive, 0.f);
    EXPECT_EQ(hold(g, 1, 0, 6.f, 0.4f).drive, 1.f) << "drives again after the shift";
    hold(g, 1, 0, 21.f, 2.f);
    EXPECT_EQ(g.gear(), 4);
    // Both 5 and 4.5 m/s are below first gear's top of 5.5, yet second is kept, so the change down
    // needs a lower speed.
    hold(g, 0, 0, 5.f, 1.f);
    EXPECT_EQ(g.gear(), 2) << "down with the speed";
    hold(g, 0, 0, 4.5f, 1.f);
    EXPECT_EQ(g.gear(), 2) << "no hunting near a change point";
}

TEST(Gearbox, ManualAndTheAutomaticLever) {
    Gearbox m;
    m.setMode(GearboxMode::Manual);
    m.shiftUp(0);
    m.shiftUp(0);
    EXPECT_EQ(m.gear(), 3);
    EXPECT_FLOAT_EQ(m.gearTopSpeed(), 22.f * 3 / 4);
    hold(m, 1, 0, 25.f, 1.f);
    EXPECT_EQ(m.gear(), 3) << "no automatic change";
    // Three steps down from third gear end in neutral, which is allowed while moving.
    m.shiftDown(5);
    m.shiftDown(5);
    m.shiftDown(5);
    EXPECT_EQ(m.gear(), 0);
    m.shiftDown(5);
    EXPECT_EQ(m.gear(), 0) << "reverse only at a standstill";
    m.shiftDown(0);
    EXPECT_EQ(m.gear(), -1);

    Gearbox a;
    a.shiftDown(0);
    EXPECT_EQ(a.gear(), 0);
    EXPECT_EQ(hold(a, 1, 0, 0.f, 0.5f).drive, 0.f) << "neutral does not drive";
    a.shiftDown(0);
    EXPECT_EQ(hold(a, 1, 0, 0.f, 0.5f).direction, -1);
    EXPECT_EQ(hold(a, 1, 0, 0.f, 0.5f).drive, 1.f) << "the throttle drives backwards in R";
    a.shiftUp(0);
    a.shiftUp(0);
    EXPECT_EQ(a.gear(), 1);
}

}  // namespace
