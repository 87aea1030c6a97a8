/*
 * Reads an accelerometer and reports the screen's sideways turn to the input service as a smoothed
 * value from -1 to 1, or as absent. Each update rescans the sensor list when due, reads the sensor
 * in use, converts gravity's direction into a turn and eases the stored tilt towards it. One
 * sensor is used at a time, identified by its SDL instance id. A sensor that vanishes or fails to
 * answer is closed, and a later rescan can take it or another one.
 */
#include "platform/sdl/tilt_sensor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input.h"
#include "platform/log.h"

namespace platform::sdl {

std::optional<float> tiltFromAcceleration(const Acceleration& a, ScreenTurn turn) {
    // The reading along the screen's own up and right directions.
    float up = 0, right = 0;
    switch (turn) {
        case ScreenTurn::Portrait: up = a[1], right = a[0]; break;
        case ScreenTurn::Landscape: up = a[0], right = -a[1]; break;
        case ScreenTurn::LandscapeFlipped: up = -a[0], right = a[1]; break;
        case ScreenTurn::PortraitFlipped: up = -a[1], right = -a[0]; break;
    }
    // Lying flat, gravity is almost all across the screen: its turn cannot be told.
    if (std::hypot(up, right) < 0.25f * SDL_STANDARD_GRAVITY) return std::nullopt;
    // Turned clockwise by t, the screen feels "away from the ground" at (-sin t, cos t).
    constexpr float kQuarterTurn = 1.57079633f;
    // In Landscape a reading of (8.5, 4.9, 0) gives up = 8.5 and right = -4.9; atan2(4.9, 8.5) is
    // about 30 degrees, so the result is 0.33. Turns beyond 90 degrees are clamped to full lock.
    return std::clamp(std::atan2(-right, up) / kQuarterTurn, -1.f, 1.f);
}

namespace {

// Owns the SDL sensors it opens. Callers pass instance ids, because device indices can shift when
// the list changes.
class SdlSensors final : public SensorDevices {
public:
    ~SdlSensors() override {
        for (SDL_Sensor* s : open_) SDL_SensorClose(s);
    }

    std::vector<int> accelerometers() override {
        std::vector<int> ids;
        for (int i = 0, n = SDL_NumSensors(); i < n; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) ids.push_back(SDL_SensorGetDeviceInstanceID(i));
        return ids;
    }

    bool open(int id) override {
        // SDL opens sensors by index, so the id is first looked up in the current list. An id no
        // longer present returns false without a warning.
        for (int i = 0, n = SDL_NumSensors(); i < n; ++i) {
            if (SDL_SensorGetDeviceInstanceID(i) != id) continue;
            if (SDL_Sensor* s = SDL_SensorOpen(i)) {
                open_.push_back(s);
                const char* name = SDL_SensorGetName(s);
                log("Input", std::string("tilt sensor found: ") + (name ? name : "accelerometer"));
                return true;
            }
            logWarning("Input", std::string("a tilt sensor cannot be opened: ") + SDL_GetError());
        }
        return false;
    }

    void close(int id) override {
        auto it = std::find_if(open_.begin(), open_.end(), [id](SDL_Sensor* s) { return SDL_SensorGetInstanceID(s) == id; });
        if (it == open_.end()) return;
        SDL_SensorClose(*it);
        open_.erase(it);
        log("Input", "tilt sensor gone");
    }

    std::optional<Acceleration> read(int id) override {
        // SDL finds only opened sensors by instance id, so an id that was never opened, or was
        // closed, reads as nullopt.
        SDL_Sensor* s = SDL_SensorFromInstanceID(id);
        Acceleration a{};
        if (!s || SDL_SensorGetData(s, a.data(), 3) != 0) return std::nullopt;
        return a;
    }

    ScreenTurn screenTurn() override {
        switch (SDL_GetDisplayOrientation(0)) {
            case SDL_ORIENTATION_PORTRAIT: return ScreenTurn::Portrait;
            case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenTurn::PortraitFlipped;
            case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenTurn::LandscapeFlipped;
            default: return ScreenTurn::Landscape;  // the game is played in landscape
        }
    }

private:
    std::vector<SDL_Sensor*> open_;
};

}  // namespace

std::unique_ptr<SensorDevices> sdlSensorDevices() { return std::make_unique<SdlSensors>(); }

TiltSensor::TiltSensor(std::unique_ptr<SensorDevices> devices) : devices_(std::move(devices)) {}

TiltSensor::~TiltSensor() {
    // Runs before devices_ is destroyed, so the sensor layer is still there to take the close.
    if (sensor_) devices_->close(*sensor_);
}

void TiltSensor::drop() {
    if (!sensor_) return;
    devices_->close(*sensor_);
    sensor_.reset();
    // Forgetting the read time makes the next sensor's first usable reading count almost in full.
    lastRead_.reset();
}

void TiltSensor::rescan(double now) {
    lastScan_ = now;
    const std::vector<int> present = devices_->accelerometers();
    // Dropping comes before the loop so that a replacement can be taken in the same pass. A sensor
    // still present ends the loop at once.
    if (sensor_ && std::find(present.begin(), present.end(), *sensor_) == present.end()) drop();
    for (int id : present) {
        if (sensor_) break;
        if (devices_->open(id)) {
            sensor_ = id;
            // A new sensor reports level until its first usable reading, not the tilt left by the
            // previous one.
            tilt_ = 0;
        }
    }
}

void TiltSensor::update(Input& input, double now) {
    if (!lastScan_ || now - *lastScan_ >= kRescanSeconds) rescan(now);
    if (sensor_) {
        if (auto a = devices_->read(*sensor_)) {
            if (auto raw = tiltFromAcceleration(*a, devices_->screenTurn())) {
                // A first reading counts as one second old, far beyond the 0.08 s time constant,
                // so the tilt practically jumps to it. At 60 fps later readings close about 19% of
                // the gap per frame, and the exponential keeps the response the same at other
                // frame rates.
                const double dt = lastRead_ ? std::max(0.0, now - *lastRead_) : 1.0;
                tilt_ += (*raw - tilt_) * static_cast<float>(1.0 - std::exp(-dt / kSmoothing));
            }
            lastRead_ = now;  // lying flat, the last tilt holds
        } else {
            // Dropped before setTilt below, so the absence is reported in this same frame.
            drop();  // it stopped answering: gone as far as the game is concerned
        }
    }
    input.setTilt(sensor_ ? std::optional<float>(tilt_) : std::nullopt);
}

}  // namespace platform::sdl
