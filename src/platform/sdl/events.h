#pragma once
// From SDL's events to the game's input services. Kept apart from the window so that tests can
// feed it synthetic events.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/engine.h"
#include "platform/math.h"

namespace platform::sdl {

/// Where window points land in the framebuffer: pixels, y up.
struct ScreenMapping {
    Vec2 windowPoints{1, 1};   ///< window size in points
    Vec2 drawablePixels{1, 1}; ///< framebuffer size in pixels

    Vec2 toScreen(float x, float y) const;
};

class EventBridge {
public:
    /// Mouse and finger movement in points times this makes the "Mouse X" / "Mouse Y" axes.
    static constexpr float kAxisPerPoint = 0.1f;

    /// Call before a batch of events: clears the movement summed so far.
    void beginBatch();
    /// Handles one event; returns false for events it does not use.
    bool handle(Engine& engine, const SDL_Event& event, const ScreenMapping& screen);
    /// Call after a batch of events: hands its movement to the input axes (for the next frame).
    void endBatch(Engine& engine);

private:
    int pointerFor(SDL_FingerID finger, bool allocate);
    void releasePointer(SDL_FingerID finger);

    Vec2 moved_;  ///< points this frame, x right, y up
    /// Fingers down, by pointer id (slot index); 0 is also the mouse's id.
    std::array<SDL_FingerID, 10> fingers_{};
    std::array<bool, 10> fingerDown_{};
};

}  // namespace platform::sdl
