#pragma once
// Opening a hidden test window on SDL's offscreen driver: Mesa draws through EGL with no display
// at all, as in CI. Where no GL context can be made the test is skipped with the reason. (The
// window keeps Mesa's driver modules resident, so the leak checker sees their last bytes.)
#include <stdlib.h>

#include <string>

#include "platform/log.h"
#include "platform/window.h"

namespace windowtest {

/// A hidden window of `width` x `height` on the offscreen driver, or nullptr with `why` set.
inline platform::Window* openOffscreen(platform::Engine& engine, int width, int height, std::string& why) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::WindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    platform::LogCapture logs;
    platform::Window* w = platform::openWindow(engine, o);
    if (!w) why = logs.texts().empty() ? "openWindow failed" : logs.texts().back();
    return w;
}

}  // namespace windowtest

/// Declares `window` in the test body, or skips the test when no GL context can be had here.
#define OPEN_TEST_WINDOW_OR_SKIP(engine, width, height)                                            \
    std::string windowSkipReason;                                                                  \
    platform::Window* window = windowtest::openOffscreen(engine, width, height, windowSkipReason); \
    if (!window) GTEST_SKIP() << "no offscreen GL context: " << windowSkipReason
