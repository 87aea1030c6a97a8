// The accelerometer becomes the input's tilt: how the screen is turned, for each way the screen
// may be held, and sensors that come and go while the game runs.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input.h"
#include "platform/sdl/tilt_sensor.h"

namespace {

using platform::sdl::Acceleration;
using platform::sdl::ScreenTurn;
using platform::sdl::TiltSensor;
using platform::sdl::tiltFromAcceleration;

constexpr float g = 9.80665f;
constexpr float kPi = 3.14159265f;

/// What an accelerometer reads when the screen, held in `turn`, is turned `degrees` clockwise
/// (as the player sees it) and leaned back `lean` degrees towards the player.
Acceleration reading(ScreenTurn turn, float degrees, float lean = 0) {
    const float t = degrees * kPi / 180, l = lean * kPi / 180;
    const float right = -std::sin(t) * std::cos(l) * g, up = std::cos(t) * std::cos(l) * g, out = std::sin(l) * g;
    switch (turn) {
        case ScreenTurn::Portrait: return {right, up, out};
        case ScreenTurn::Landscape: return {up, -right, out};
        case ScreenTurn::LandscapeFlipped: return {-up, right, out};
        case ScreenTurn::PortraitFlipped: return {-right, -up, out};
    }
    return {};
}

TEST(TiltFromAcceleration, IsTheScreensTurnWhicheverWayItIsHeld) {
    struct Case {
        float degrees, lean, want;
    };
    const Case cases[] = {{0, 0, 0}, {45, 0, 0.5f}, {-30, 0, -1 / 3.f}, {90, 0, 1}, {120, 0, 1}, {-150, 0, -1}, {45, 50, 0.5f}};
    for (ScreenTurn turn : {ScreenTurn::Portrait, ScreenTurn::Landscape, ScreenTurn::LandscapeFlipped, ScreenTurn::PortraitFlipped})
        for (const Case& c : cases) {
            auto tilt = tiltFromAcceleration(reading(turn, c.degrees, c.lean), turn);
            ASSERT_TRUE(tilt.has_value());
            EXPECT_NEAR(*tilt, c.want, 1e-4f) << "turn " << static_cast<int>(turn) << ", " << c.degrees << " degrees, leaned " << c.lean;
        }
    EXPECT_FALSE(tiltFromAcceleration({0.3f, -0.2f, g}, ScreenTurn::Landscape).has_value()) << "lying flat on a table";
}

/// Sensors that a test plugs in and pulls out.
class FakeSensors final : public platform::sdl::SensorDevices {
public:
    std::vector<int> present;
    std::vector<int> opened;
    Acceleration now = reading(ScreenTurn::Landscape, 0);
    bool answering = true;

    std::vector<int> accelerometers() override { return present; }
    bool open(int id) override {
        opened.push_back(id);
        return true;
    }
    void close(int id) override { std::erase(opened, id); }
    std::optional<Acceleration> read(int) override { return answering ? std::optional(now) : std::nullopt; }
    ScreenTurn screenTurn() override { return ScreenTurn::Landscape; }
};

TEST(TiltSensor, FollowsSensorsComingAndGoingAndSmoothsTheTilt) {
    platform::Engine engine;
    platform::Input& input = platform::Input::get();
    auto owned = std::make_unique<FakeSensors>();
    FakeSensors& devices = *owned;
    TiltSensor sensor(std::move(owned));

    double t = 0;
    auto frames = [&](double seconds) {
        for (double end = t + seconds; t < end - 1e-9; t += 1.0 / 60) sensor.update(input, t);
    };
    frames(0.5);
    EXPECT_FALSE(input.tilt().has_value()) << "a desktop without a sensor";

    devices.present = {7};
    frames(TiltSensor::kRescanSeconds);
    ASSERT_TRUE(input.tilt().has_value()) << "a sensor that turns up is taken within a second";
    EXPECT_EQ(devices.opened, std::vector<int>{7});
    EXPECT_EQ(*input.tilt(), 0.f);
    devices.now = reading(ScreenTurn::Landscape, 45);
    frames(0.1);
    EXPECT_GT(*input.tilt(), 0.2f) << "smoothed, on its way";
    EXPECT_LT(*input.tilt(), 0.5f);
    frames(1);
    EXPECT_NEAR(*input.tilt(), 0.5f, 1e-3f);

    devices.now = {0, 0, g};  // laid flat: the last tilt holds
    frames(0.5);
    EXPECT_NEAR(*input.tilt(), 0.5f, 1e-3f);

    devices.present.clear();  // unplugged (a controller's sensor)
    frames(TiltSensor::kRescanSeconds);
    EXPECT_FALSE(input.tilt().has_value());
    EXPECT_TRUE(devices.opened.empty());

    devices.present = {9};
    frames(TiltSensor::kRescanSeconds);
    ASSERT_TRUE(input.tilt().has_value());
    devices.answering = false;  // it stops answering: dropped at once
    frames(1.0 / 60);
    EXPECT_FALSE(input.tilt().has_value());
    EXPECT_TRUE(devices.opened.empty());
}

}  // namespace
