#pragma once
// Pictures the game takes of itself: `busgame --screenshot FILE` and the scenario step
// {"screenshot": FILE}. Where the game has no window (headless, a scenario, no display), a hidden
// surface is opened for the picture only, on SDL's offscreen driver where there is no display.
#include <string>

namespace platform {
class Engine;
}

namespace app {

/// Draws the engine's current state and writes it to `png`. Returns "" or what went wrong (no GL
/// context to be had, the file cannot be written).
std::string takeScreenshot(platform::Engine& engine, const std::string& png);

}  // namespace app
