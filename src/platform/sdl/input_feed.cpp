// Keys and pointer movement into the input service. Keys are matched by their place on the
// keyboard (scancodes), so WASD drives from the same four keys on every layout.
#include "platform/input.h"
#include "platform/sdl/input_feed.h"

namespace platform::sdl {
namespace {

Key keyOf(SDL_Scancode s) {
    // The offset arithmetic needs Key's letters, and its digits 1 to 9 below, to be consecutive
    // and in SDL's order. D is three scancodes after A, so it becomes Key::A + 3.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Alpha1) + (s - SDL_SCANCODE_1));
    switch (s) {
        // SDL places 0 after 9 rather than before 1, so it falls outside the digit range above.
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        default: return Key::None;
    }
}

}  // namespace

void ensureInputService(Engine& engine) { engine.ensureService<Input>(); }

void feedKey(Engine& engine, SDL_Scancode key, bool down) {
    Input* input = engine.service<Input>();
    const Key k = keyOf(key);
    // Keys without a mapping come back as None and are dropped here, as is everything while the
    // engine has no input service.
    if (!input || k == Key::None) return;
    if (down) input->pressKey(k);
    else input->releaseKey(k);
}

void feedMouseAxes(Engine& engine, Vec2 axes) {
    Input* input = engine.service<Input>();
    if (!input) return;
    // Movement is added to the axis rather than assigned, and an axis that did not move is not
    // touched, so a purely horizontal drag leaves "Mouse Y" alone.
    if (axes.x != 0) input->addAxisDelta("Mouse X", axes.x);
    if (axes.y != 0) input->addAxisDelta("Mouse Y", axes.y);
}

}  // namespace platform::sdl
