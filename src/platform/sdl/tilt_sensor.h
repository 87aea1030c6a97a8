#pragma once
// The device's accelerometer as the input service's tilt (Input::setTilt): how far the screen is
// turned like a steering wheel, about the axis that runs through the screen towards the player.
// Phones have an accelerometer; a desktop usually has none, and the tilt then reads as absent, so
// the on-screen controls offer the wheel instead.
//
// SDL 2 reports no sensor arriving or leaving, so the list of sensors is read again every second:
// one that appears while the game runs is taken, one that goes away (or stops answering) is
// dropped and the tilt reads as absent again.
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Input;
}

namespace platform::sdl {

/// How the screen is turned from the device's upright (portrait) pose.
enum class ScreenTurn {
    Portrait,
    Landscape,         ///< the device's right side up
    LandscapeFlipped,  ///< its left side up
    PortraitFlipped,
};

/// An accelerometer reading in the device's axes (m/s²; +X to the right of a phone held upright,
/// +Y out of its top, +Z towards the player; gravity reads as acceleration away from the ground).
using Acceleration = std::array<float, 3>;

/// The sideways tilt of a screen turned `turn`: 0 held level, 1 a quarter turn clockwise (the
/// right side down: steer right), -1 a quarter turn the other way, clamped there. nullopt while the
/// screen lies too flat to tell how it is turned.
std::optional<float> tiltFromAcceleration(const Acceleration& a, ScreenTurn turn);

/// What the sensor layer offers (SDL's, or a stand-in for tests).
class SensorDevices {
public:
    virtual ~SensorDevices() = default;
    /// Ids of the accelerometers present now.
    virtual std::vector<int> accelerometers() = 0;
    virtual bool open(int id) = 0;
    virtual void close(int id) = 0;
    /// The latest reading of an open sensor; nullopt when it no longer answers.
    virtual std::optional<Acceleration> read(int id) = 0;
    /// How the screen is turned now.
    virtual ScreenTurn screenTurn() = 0;
};

/// SDL's sensors (SDL_INIT_SENSOR must be up).
std::unique_ptr<SensorDevices> sdlSensorDevices();

class TiltSensor {
public:
    static constexpr double kRescanSeconds = 1.0;  ///< how often the sensor list is read again
    static constexpr float kSmoothing = 0.08f;      ///< s, time constant of the tilt's smoothing

    explicit TiltSensor(std::unique_ptr<SensorDevices> devices);
    ~TiltSensor();
    TiltSensor(const TiltSensor&) = delete;
    TiltSensor& operator=(const TiltSensor&) = delete;

    /// Once a frame, at `now` seconds of wall-clock time: follows the sensors coming and going and
    /// gives `input` the tilt (or its absence).
    void update(Input& input, double now);
    bool hasSensor() const { return sensor_.has_value(); }

private:
    void rescan(double now);
    void drop();

    std::unique_ptr<SensorDevices> devices_;
    std::optional<int> sensor_;  ///< id of the accelerometer in use
    std::optional<double> lastScan_, lastRead_;
    float tilt_ = 0;  ///< smoothed
};

}  // namespace platform::sdl
