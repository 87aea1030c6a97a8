// The on-screen controls: fingers on the wheel and the pedals become the vehicle input's touch
// controls, several fingers at once.
#include <gtest/gtest.h>

#include "mission/touch_controls.h"
#include "mission_fixture.h"
#include "platform/input.h"

namespace {

using missiontest::comp;
using missiontest::Json;
using missiontest::node;
using mission::TouchControls;
using mission::TouchWheel;
using platform::Vec2;

Json element(const std::string& name, Vec2 min, Vec2 max, Json extra = Json::array()) {
    Json comps = Json::array({comp("RectTransform", {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}},
                                                     {"offsetMin", {min.x, min.y}}, {"offsetMax", {max.x, max.y}}}),
                              comp("Image")});
    for (auto& c : extra) comps.push_back(c);
    return node(name, comps);
}

/// A 1280 x 720 canvas: the wheel on the left (0..400 x 0..200), the pedals on the right.
Json controlsScene() {
    Json wheelGroup = node("WheelGroup", Json::array(), Json::array({element("Wheel", {0, 0}, {400, 200}, Json::array({comp("TouchWheel")}))}));
    Json buttons = node("ButtonsGroup", Json::array(),
                        Json::array({element("Left", {0, 300}, {100, 400}, Json::array({comp("TouchButton")})),
                                     element("Right", {200, 300}, {300, 400}, Json::array({comp("TouchButton")}))}));
    Json controls = node("Controls",
                         Json::array({comp("TouchControls", {{"wheelGroup", "Canvas/Controls/WheelGroup"},
                                                             {"buttonsGroup", "Canvas/Controls/ButtonsGroup"},
                                                             {"wheel", "Canvas/Controls/WheelGroup/Wheel"},
                                                             {"left", "Canvas/Controls/ButtonsGroup/Left"},
                                                             {"right", "Canvas/Controls/ButtonsGroup/Right"},
                                                             {"throttle", "Canvas/Controls/Throttle"},
                                                             {"brake", "Canvas/Controls/Brake"},
                                                             {"noTiltNotice", "Canvas/Controls/NoTilt"},
                                                             {"covers", Json::array({"Canvas/Panel"})}})}),
                         Json::array({wheelGroup, buttons,
                                      element("Throttle", {1100, 0}, {1280, 300}, Json::array({comp("TouchButton")})),
                                      element("Brake", {900, 0}, {1080, 200}, Json::array({comp("TouchButton")})),
                                      node("NoTilt")}));
    Json panel = node("Panel");  // a result panel, shown when the level ends
    panel["active"] = false;
    return {{"objects", Json::array({node("Canvas", Json::array({comp("Canvas")}), Json::array({controls, panel}))})}};
}

class TouchControlsTest : public missiontest::MissionTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine.loadSceneFromJson(controlsScene(), "Controls"));
        step();
    }
    void step() { engine.frame(1.f / 60.f); }
    platform::VehicleControls controls() { return platform::Input::get().vehicleControls(); }
    platform::UiInput& ui() { return platform::uiInput(); }
};

TEST_F(TouchControlsTest, DraggingTheWheelSteersWithADeadZoneAndFullLockBeforeTheRim) {
    ui().pointerDown({200, 100}, 0);  // the wheel's centre
    step();
    EXPECT_EQ(controls().steer, 0.f);

    ui().pointerMove({220, 100}, 0);  // 0.1 half widths: inside the dead zone
    step();
    EXPECT_EQ(controls().steer, 0.f);

    ui().pointerMove({300, 100}, 0);  // half way to the rim
    step();
    EXPECT_NEAR(controls().steer, TouchWheel::steerFor(0.5f, 0.12f, 0.85f), 1e-5f);
    EXPECT_NEAR(controls().steer, (0.5f - 0.12f) / (0.85f - 0.12f), 1e-5f);
    EXPECT_EQ(platform::Input::get().controlSource(), platform::ControlSource::Touch);

    ui().pointerMove({-50, 500}, 0);  // off the wheel to the left: the drag still steers, fully
    step();
    EXPECT_EQ(controls().steer, -1.f);

    ui().pointerUp({-50, 500}, 0);
    step();
    EXPECT_EQ(controls().steer, 0.f);
}

TEST_F(TouchControlsTest, TwoFingersSteerAndPedalAtOnce) {
    ui().pointerDown({300, 100}, 0);
    ui().pointerDown({1200, 100}, 1);  // the throttle pedal
    step();
    EXPECT_GT(controls().steer, 0.5f);
    EXPECT_EQ(controls().throttle, 1.f);

    ui().pointerDown({1000, 100}, 2);  // and the brake: with no bus it stands, so it holds it
    step();
    EXPECT_EQ(controls().handbrake, 1.f);

    ui().pointerUp({300, 100}, 0);  // the thumb leaves the wheel, the pedals stay pressed
    step();
    EXPECT_EQ(controls().steer, 0.f);
    EXPECT_EQ(controls().throttle, 1.f);
    ui().pointerUp({1200, 100}, 1);
    ui().pointerUp({1000, 100}, 2);
    step();
    EXPECT_EQ(controls(), platform::VehicleControls{});
}

TEST_F(TouchControlsTest, StoredControlTypeChoosesTheSteering) {
    Database::Instance().ControllerType(0);  // buttons
    TouchControls& tc = *obj("Canvas/Controls").getComponent<TouchControls>();
    tc.ApplyControllerType();
    EXPECT_FALSE(active("Canvas/Controls/WheelGroup"));
    EXPECT_TRUE(active("Canvas/Controls/ButtonsGroup"));
    ui().pointerDown({50, 350}, 3);
    step();
    EXPECT_EQ(controls().steer, -1.f);
    ui().pointerUp({50, 350}, 3);

    Database::Instance().ControllerType(2);  // tilt, but this machine has no sensor: the wheel
    tc.ApplyControllerType();
    EXPECT_EQ(tc.steering(), mission::SteeringType::Wheel);
    EXPECT_TRUE(active("Canvas/Controls/WheelGroup"));
    platform::Input::get().setTilt(0.25f);  // a phone turned a little to the right
    tc.ApplyControllerType();
    EXPECT_EQ(tc.steering(), mission::SteeringType::Tilt);
    EXPECT_FALSE(active("Canvas/Controls/WheelGroup"));
    EXPECT_FALSE(active("Canvas/Controls/ButtonsGroup"));
    step();
    EXPECT_NEAR(controls().steer, 0.5f, 1e-6f);
}

TEST_F(TouchControlsTest, HeldControlsLetGoWhileAPanelCoversThem) {
    ui().pointerDown({1200, 100}, 1);  // the throttle
    ui().pointerDown({300, 100}, 0);   // and the wheel
    step();
    EXPECT_EQ(controls().throttle, 1.f);
    obj("Canvas/Panel").setActive(true);  // the level is lost: the lose panel shows
    step();
    EXPECT_EQ(controls(), platform::VehicleControls{}) << "a bus lost behind its panel must not drive on";
    obj("Canvas/Panel").setActive(false);  // continued: the fingers still down drive again
    step();
    EXPECT_EQ(controls().throttle, 1.f);
    EXPECT_GT(controls().steer, 0.5f);
}

TEST_F(TouchControlsTest, TiltWithoutASensorShowsTheWheelAndSaysSoForAWhileOncePerRun) {
    Database::Instance().ControllerType(2);
    TouchControls& tc = *obj("Canvas/Controls").getComponent<TouchControls>();
    TouchControls::noTiltTold = false;  // as at the first level of a run
    tc.noTiltSeconds = 1.f;
    tc.ApplyControllerType();
    EXPECT_TRUE(active("Canvas/Controls/WheelGroup"));
    EXPECT_TRUE(active("Canvas/Controls/NoTilt"));
    for (int i = 0; i < 55; ++i) step();
    EXPECT_TRUE(active("Canvas/Controls/NoTilt"));
    for (int i = 0; i < 10; ++i) step();
    EXPECT_FALSE(active("Canvas/Controls/NoTilt")) << "the notice goes after its time";
    EXPECT_TRUE(active("Canvas/Controls/WheelGroup")) << "and the wheel stays";

    tc.ApplyControllerType();  // the next level of the same run: told already
    EXPECT_FALSE(active("Canvas/Controls/NoTilt"));
    EXPECT_EQ(tc.steering(), mission::SteeringType::Wheel);

    platform::Input::get().setTilt(-0.5f);  // a phone's sensor turns up (or a controller with one is plugged in)
    step();
    EXPECT_EQ(tc.steering(), mission::SteeringType::Tilt);
    EXPECT_FALSE(active("Canvas/Controls/WheelGroup"));
    EXPECT_FALSE(active("Canvas/Controls/NoTilt"));
    step();
    EXPECT_EQ(controls().steer, -1.f);

    platform::Input::get().setTilt(std::nullopt);  // and goes away mid-level: said again
    step();
    EXPECT_EQ(tc.steering(), mission::SteeringType::Wheel);
    EXPECT_TRUE(active("Canvas/Controls/WheelGroup"));
    EXPECT_TRUE(active("Canvas/Controls/NoTilt"));
    step();
    EXPECT_EQ(controls().steer, 0.f) << "no steering left over from the sensor";

    Database::Instance().ControllerType(1);  // the wheel chosen: no notice
    tc.ApplyControllerType();
    EXPECT_FALSE(active("Canvas/Controls/NoTilt"));
}

struct PedalCase {
    const char* name;
    bool reverse;    ///< the toggle at R
    int direction;   ///< the gearbox's way now
    bool standing;
    bool throttle, brake;  ///< pedals held
    platform::VehicleControls want;
};

class Pedals : public TouchControlsTest, public ::testing::WithParamInterface<PedalCase> {};

TEST_P(Pedals, DriveTheChosenWayAndNeverTurnTheGearboxWithTheBrake) {
    const PedalCase& c = GetParam();
    TouchControls& tc = *obj("Canvas/Controls").getComponent<TouchControls>();
    tc.reverse = c.reverse;
    if (c.throttle) ui().pointerDown({1200, 100}, 1);
    if (c.brake) ui().pointerDown({1000, 100}, 2);
    EXPECT_EQ(tc.compose(c.direction, c.standing), c.want);
}

const PedalCase kPedals[] = {
    {"d_throttle", false, 1, true, true, false, {1, 0, 0, 0}},
    {"r_throttle_selects_reverse_with_the_brake_pedal_of_the_gearbox", true, 1, true, true, false, {0, 1, 0, 0}},
    {"r_throttle_in_reverse_drives_back", true, -1, false, true, false, {0, 1, 0, 0}},
    {"d_throttle_while_rolling_back_brakes_then_drives", false, -1, false, true, false, {1, 0, 0, 0}},
    {"brake_moving_forwards", false, 1, false, false, true, {0, 1, 0, 0}},
    {"brake_moving_backwards_is_the_throttle_of_reverse", true, -1, false, false, true, {1, 0, 0, 0}},
    {"brake_standing_holds_with_the_handbrake", false, 1, true, false, true, {0, 0, 0, 1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Pedals, ::testing::ValuesIn(kPedals), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
