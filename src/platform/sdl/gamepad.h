#pragma once
// Game controllers through SDL's game-controller API, plugged in and out while the game runs:
// the left stick steers, the right trigger is the throttle and the left trigger the brake, B (or
// the right shoulder) the handbrake; Start and Back pause (as Esc), Y switches the camera (as C).
// The sticks and triggers go to the input service's gamepad controls; the buttons go in as keys.
#include <SDL.h>

#include <vector>

#include "platform/engine.h"
#include "platform/input.h"

namespace platform::sdl {

class Gamepads {
public:
    /// Fraction of a stick's travel that steers nothing (worn sticks rest off centre).
    static constexpr float kStickDeadZone = 0.15f;

    ~Gamepads();

    /// Handles one event; returns false for events that are not a controller's.
    bool handle(Engine& engine, const SDL_Event& event);
    /// The pedals and steering of the controllers plugged in (the one pressed furthest wins).
    VehicleControls controls() const;
    int count() const { return static_cast<int>(pads_.size()); }

    /// A stick's raw value (-32768 .. 32767) as -1 .. 1 with the dead zone taken out.
    static float stick(int raw);
    /// A trigger's raw value (0 .. 32767) as 0 .. 1.
    static float trigger(int raw);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        VehicleControls controls;
    };
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    Pad* find(SDL_JoystickID id);

    std::vector<Pad> pads_;
};

}  // namespace platform::sdl
