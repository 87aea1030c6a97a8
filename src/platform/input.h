#pragma once
// Input: keys, named axes and the vehicle controls, as a headless state machine. A window backend
// feeds it events; tests and the scenario runner feed it directly. Game code reads it:
//
//   if (Input::get().getKeyDown(Key::Q)) ...
//   float yaw = Input::get().getAxis("Mouse X");
//
// Frames: a key pressed between two frames (or while one runs) reads as getKeyDown in exactly the
// next frame, getKey while it is held, getKeyUp in the frame after its release. Axis deltas
// (pointer movement) count in the next frame only; axis values set with setAxis stay until changed.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine.h"

namespace platform {

enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Up, Down, Left, Right,
    Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    Count
};

/// "Q", "UP", "space", "1", "Escape" (case-insensitive); nullopt for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
/// "Q", "Up", "Space", "1", ...
std::string_view keyName(Key key);

/// The four controls a bus driver has. Steer is negative to the left.
struct VehicleControls {
    float throttle = 0.f;   ///< 0..1
    float brake = 0.f;      ///< 0..1
    float steer = 0.f;      ///< -1..1
    float handbrake = 0.f;  ///< 0..1

    bool operator==(const VehicleControls&) const = default;
    /// Each value clamped to its range (NaN reads as 0).
    VehicleControls clamped() const;
};

/// Where the vehicle controls come from.
/// Where the vehicle controls come from. The player's devices (keyboard, on-screen controls,
/// gamepad) all drive at once; the source names the one used last. A script drives alone.
enum class ControlSource {
    Keyboard,  ///< arrows or WASD, space for the handbrake
    Script,    ///< setVehicleControls (tests, scenarios)
    Touch,     ///< the on-screen controls (setTouchControls)
    Gamepad,   ///< a game controller (setGamepadControls)
};

class Input : public EngineService {
public:
    /// The current engine's input (created on first use).
    static Input& get();

    // ---- feeding (window backend, tests, scenario runner) ----
    void pressKey(Key key);
    void releaseKey(Key key);
    void releaseAllKeys();
    /// A value that stays until changed (a stick, a scripted axis).
    void setAxis(std::string_view name, float value);
    /// Movement that counts in the next frame only (pointer motion: "Mouse X", "Mouse Y").
    void addAxisDelta(std::string_view name, float delta);
    /// Scripted vehicle controls; switches the source to Script.
    void setVehicleControls(const VehicleControls& controls);
    void setControlSource(ControlSource source) { source_ = source; }
    /// What the on-screen controls hold now. A control in use takes over from a script.
    void setTouchControls(const VehicleControls& controls);
    /// What a game controller's sticks and triggers hold now. In use, it takes over from a script.
    void setGamepadControls(const VehicleControls& controls);
    /// The device's sideways tilt, -1 (left) .. 1 (right) for a quarter turn; nullopt without a sensor.
    void setTilt(std::optional<float> tilt) { tilt_ = tilt; }

    // ---- reading (game code) ----
    bool getKey(Key key) const;
    bool getKeyDown(Key key) const;
    bool getKeyUp(Key key) const;
    /// The axis value plus this frame's delta; keyboard axes "Horizontal" and "Vertical" too. 0 when unknown.
    float getAxis(std::string_view name) const;
    ControlSource controlSource() const { return source_; }
    /// The controls from the current source, clamped: the script's alone, or the player's devices
    /// together (each pedal the most any device presses it, the steering of the device turned furthest).
    VehicleControls vehicleControls() const;
    const VehicleControls& touchControls() const { return touch_; }
    std::optional<float> tilt() const { return tilt_; }

    void beginFrame(Engine& engine) override;

private:
    struct KeyState {
        bool held = false;
        long downFrame = -1;  ///< the frame in which getKeyDown reads true
        long upFrame = -1;
    };
    const KeyState& key(Key k) const { return keys_[static_cast<size_t>(k)]; }
    KeyState& key(Key k) { return keys_[static_cast<size_t>(k)]; }
    float keyAxis(Key negative1, Key negative2, Key positive1, Key positive2) const;

    long frame_ = 0;  ///< counts this service's frames; the next frame is frame_ + 1
    std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
    std::unordered_map<std::string, float> axes_;
    std::unordered_map<std::string, float> pendingDeltas_;
    std::unordered_map<std::string, float> frameDeltas_;
    ControlSource source_ = ControlSource::Keyboard;
    VehicleControls scripted_;
    VehicleControls touch_;
    VehicleControls gamepad_;
    std::optional<float> tilt_;
};

}  // namespace platform
