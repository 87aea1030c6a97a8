#pragma once
// The window's reach into the input service: keys and the pointer-movement axes.
#include <SDL.h>

#include "platform/engine.h"
#include "platform/math.h"

namespace platform::sdl {

/// Creates the input service when the engine has none yet.
void ensureInputService(Engine& engine);
/// A key went down or up (repeats already dropped).
void feedKey(Engine& engine, SDL_Scancode key, bool down);
/// This frame's "Mouse X" / "Mouse Y" values (0 when nothing moved).
void feedMouseAxes(Engine& engine, Vec2 axes);

}  // namespace platform::sdl
