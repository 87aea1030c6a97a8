/*
 * Turns SDL game-controller events into one merged set of driving controls, plus key presses for
 * the buttons that act as keys. Each event updates the stored state of the pad it names, and the
 * merged result of the open pads is then handed to the input service. Pads are looked up by SDL
 * instance id, and each entry owns its open SDL handle until removal or destruction. Destruction
 * has to come before SDL's controller subsystem is shut down.
 */
#include "platform/sdl/gamepad.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace platform::sdl {

Gamepads::~Gamepads() {
    for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
}

float Gamepads::stick(int raw) {
    const float v = std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f);
    const float a = std::fabs(v);
    if (a <= kStickDeadZone) return 0.f;
    // Rescaling makes the output start from 0 at the dead zone's edge instead of jumping to 0.15.
    // A raw 16384 is about 0.5, which gives (0.5 - 0.15) / 0.85, about 0.41; copysign restores the
    // direction.
    return std::copysign((a - kStickDeadZone) / (1.f - kStickDeadZone), v);
}

float Gamepads::trigger(int raw) { return std::clamp(static_cast<float>(raw) / 32767.f, 0.f, 1.f); }

Gamepads::Pad* Gamepads::find(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

void Gamepads::open(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        logWarning("Input", std::string("a game controller cannot be opened: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // Opening an open controller again only raises SDL's reference count, so this close balances
    // it and the stored handle stays valid.
    if (find(id)) {  // SDL reports the controllers present at start-up once more
        SDL_GameControllerClose(c);
        return;
    }
    pads_.push_back({c, id, {}});
    const char* name = SDL_GameControllerName(c);
    log("Input", std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void Gamepads::close(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    log("Input", "game controller disconnected");
}

VehicleControls Gamepads::controls() const {
    VehicleControls c;
    for (const Pad& p : pads_) {
        c.throttle = std::max(c.throttle, p.controls.throttle);
        c.brake = std::max(c.brake, p.controls.brake);
        c.handbrake = std::max(c.handbrake, p.controls.handbrake);
        // Compared by magnitude so that the sign survives: -0.8 on one pad beats 0.5 on another.
        // The pedals are merged separately, so throttle and brake may come from different pads.
        if (std::fabs(p.controls.steer) > std::fabs(c.steer)) c.steer = p.controls.steer;
    }
    return c;
}

bool Gamepads::handle(Engine& engine, const SDL_Event& e) {
    Input* input = engine.service<Input>();
    switch (e.type) {
    // For an added device `which` is a device index; for the other controller events it is the
    // instance id.
    case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: {
        Pad* p = find(e.caxis.which);
        if (!p) return true;
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: p->controls.steer = stick(e.caxis.value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: p->controls.throttle = trigger(e.caxis.value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: p->controls.brake = trigger(e.caxis.value); break;
        default: return true;
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        Key key = Key::None;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            if (Pad* p = find(e.cbutton.which)) p->controls.handbrake = down ? 1.f : 0.f;
            break;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK: key = Key::Escape; break;
        case SDL_CONTROLLER_BUTTON_Y: key = Key::C; break;
        default: break;
        }
        if (input && key != Key::None) {
            if (down) input->pressKey(key);
            else input->releaseKey(key);
        }
        break;
    }
    default: return false;
    }
    // Also reached after a removal, so a throttle held on an unplugged pad does not stay applied.
    if (input) input->setGamepadControls(controls());
    return true;
}

}  // namespace platform::sdl
