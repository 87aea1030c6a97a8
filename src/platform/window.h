#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, the GL renderer drawing the
// engine's state into it every frame, and the bridge from the window's events to the game:
// - keys to the input service; arrows / WASD / space also drive the vehicle controls there;
// - mouse movement (and finger drags) to the "Mouse X" / "Mouse Y" axes, in tenths of a window
//   point per frame, x to the right and y upwards;
// - the left mouse button and each finger to the UI's pointer presses and releases (UiInput),
//   in screen pixels with y up;
// - game controllers (plugged in at any time) to the input's gamepad controls and keys;
// - F11 and Alt+Enter toggle fullscreen;
// - closing the window to app().quit(); going to the background flushes the store.
//
// Usage, from the game's start-up (outside a frame):
//
//     platform::Window* window = platform::openWindow(engine);   // nullptr: no display, run headless
//     while (!engine.app().quitRequested()) engine.frame(secondsSinceLastFrame);
//
// The window is an EngineService owned by the engine. Its endFrame draws and presents the frame
// (vsync paces the loop where the driver offers it), then takes the events that arrived: UI
// presses are delivered there and then, keys and movement read in the next frame, as the input
// service promises. It closes when the engine is destroyed. Nothing else has to be called per frame.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/math.h"

namespace platform {

namespace gl {
class Renderer;
}

struct WindowOptions {
    std::string title = "busgame";      ///< window caption
    int width = 1280;                   ///< window points
    int height = 720;                   ///< window points
    bool vsync = true;                  ///< wait for the display's refresh when presenting, and pace to it
    bool resizable = true;
    bool hidden = false;                ///< never shown (tests draw and take screenshots unseen)
    /// false: a surface for screenshots only: frames are neither drawn nor presented and the
    /// window's events are not taken (scripted runs, whose input is the script's).
    bool present = true;
    /// Where no display can be opened, draw on SDL's offscreen driver (Mesa through EGL) instead.
    bool offscreenFallback = false;
    /// Where the size and fullscreen state the player leaves the window at are kept between runs
    /// (empty: not kept). A kept size replaces width and height; either is shrunk to fit the display.
    std::filesystem::path sizeFile;
};

class Window : public EngineService {
public:
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Draws the frame, presents it, and hands the events that arrived to the input services.
    void endFrame(Engine& engine) override;

    /// At most `fps` frames a second (30 saves a phone's battery); 0: the display's rate. Frames
    /// are paced to it whether or not the driver waits for the display when presenting.
    void setFrameRateCap(int fps);
    /// The next frame presented is the run's last (`--frames N`): nothing waits after it for the
    /// next display period.
    void lastFrameNext();
    /// When the last frame was presented (the start of the run before the first).
    std::chrono::system_clock::time_point lastPresented() const;
    /// The framebuffer's size in pixels (larger than the window's points on high-density screens).
    Vec2 drawableSize() const;
    /// The renderer drawing into the window (its last frame's figures for tests and benchmarks).
    gl::Renderer& renderer();
    /// Draws the current state and writes it as a PNG (top row first). Logs and returns false when
    /// the file cannot be written.
    [[nodiscard]] bool screenshot(const std::filesystem::path& png);

    struct Impl;

private:
    friend Window* openWindow(Engine&, WindowOptions);
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Opens the window and adds it to `engine` as a service (creating the input and UI pointer
/// services when missing). Call outside a frame, at most once per
/// engine. Returns nullptr, with a log line under "Window", when no display or GL context can be
/// had (CI, a terminal without a display, SDL_VIDEODRIVER=dummy): the game then runs headless.
Window* openWindow(Engine& engine, WindowOptions options = {});

}  // namespace platform
