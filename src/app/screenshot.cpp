#include "app/screenshot.h"

#include "platform/engine.h"
#ifdef HAVE_BG_WINDOW
#include "platform/window.h"
#endif

namespace app {

std::string takeScreenshot(platform::Engine& engine, const std::string& png) {
#ifdef HAVE_BG_WINDOW
    platform::Window* window = engine.service<platform::Window>();
    if (!window) {
        platform::WindowOptions o;
        o.hidden = true;
        o.present = false;
        o.vsync = false;
        o.offscreenFallback = true;
        window = platform::openWindow(engine, o);
    }
    if (!window) return "no GL context can be had here for a screenshot";
    // The window logs why under "Window".
    if (!window->screenshot(png)) return "screenshot \"" + png + "\" cannot be written";
    return "";
#else
    (void)engine;
    (void)png;
    return "this build has no renderer";
#endif
}

}  // namespace app
