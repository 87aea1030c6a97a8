/*
 * Writes a PNG from the engine's window, opening a hidden one when none is registered, and returns
 * failures as text.
 */
#include "app/screenshot.h"

#include "platform/engine.h"
#include "platform/window.h"

namespace app {

std::string takeScreenshot(platform::Engine& engine, const std::string& png) {
    platform::Window* window = engine.service<platform::Window>();
    if (!window) {
        platform::WindowOptions o;
        o.hidden = true;
        o.present = false;
        o.vsync = false;
        o.offscreenFallback = true;
        window = platform::openWindow(engine, o);
    }
    // Null here means that openWindow gave no window either.
    if (!window) return "no GL context can be had here for a screenshot";
    // The window logs why under "Window".
    if (!window->screenshot(png)) return "screenshot \"" + png + "\" cannot be written";
    return "";
}

}  // namespace app
