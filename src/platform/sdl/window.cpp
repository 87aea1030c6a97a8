// The SDL2 window with its GL context, the frame's events and presentation.
#include "platform/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/frame_rate_setting.h"
#include "platform/gl/render_target.h"
#include "platform/gl/renderer.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdl/events.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/input_feed.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/tilt_sensor.h"
#include "platform/sdl/window_size.h"
#include "platform/ui.h"

namespace platform {

struct Window::Impl {
    Engine* engine = nullptr;  ///< the engine that owns the window
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool padsStarted = false;
    bool sensorsStarted = false;
    bool devicesStarted = false;  ///< controllers and sensors asked for (after the first frames)
    int presented = 0;            ///< frames presented so far
    std::chrono::system_clock::time_point presentedAt = std::chrono::system_clock::now();  ///< the last one's
    std::unique_ptr<gl::Renderer> renderer;
    sdl::EventBridge events;
    std::optional<sdl::Gamepads> pads;
    std::optional<sdl::TiltSensor> tilt;  ///< the accelerometer, where the device has one
    std::filesystem::path sizeFile;  ///< where the window's size is kept (empty: not kept)
    sdl::WindowSize kept;            ///< the size last kept
    std::optional<sdl::FramePacer> pacer;  ///< when the game asked for the display's rate
    bool lastFrame = false;                ///< no pacing after the next present: no frame follows
    bool present = true;                   ///< false: drawn only for screenshots

    ~Impl() {
        if (context) {
            SDL_GL_MakeCurrent(window, context);
            renderer.reset();  // its GL objects go while their context is still there
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        pads.reset();
        tilt.reset();
        if (sensorsStarted) SDL_QuitSubSystem(SDL_INIT_SENSOR);
        if (padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    sdl::ScreenMapping mapping() const {
        int w = 1, h = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        return {{static_cast<float>(w), static_cast<float>(h)}, {static_cast<float>(pw), static_cast<float>(ph)}};
    }

    bool fullscreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

    void toggleFullscreen() {
        if (SDL_SetWindowFullscreen(window, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            logWarning("Window", std::string("fullscreen cannot be switched: ") + SDL_GetError());
        keepSize();
    }

    /// Keeps the size the player left the window at (a fullscreen window keeps its windowed size).
    void keepSize() {
        if (sizeFile.empty()) return;
        sdl::WindowSize now = kept;
        now.fullscreen = fullscreen();
        if (!now.fullscreen) SDL_GetWindowSize(window, &now.width, &now.height);
        if (now == kept) return;
        if (sdl::writeWindowSize(sizeFile, now)) kept = now;
    }

    static bool isFullscreenKey(const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
        const SDL_Scancode k = e.key.keysym.scancode;
        return k == SDL_SCANCODE_F11 || ((k == SDL_SCANCODE_RETURN || k == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
    }

    /// Everything that arrived since the last call, to the UI pointers and the input service.
    void pumpEvents(Engine& engine) {
        sdl::ScreenMapping screen = mapping();
        if (UiInput* ui = engine.service<UiInput>()) ui->setScreenSize(screen.drawablePixels);
        events.beginBatch();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: engine.app().quit(); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine.app().quit();
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        // Pointer events after this one already hit the new layout.
                        screen = mapping();
                        if (UiInput* ui = engine.service<UiInput>()) ui->setScreenSize(screen.drawablePixels);
                        keepSize();
                    }
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                case SDL_APP_TERMINATING:
                    // A phone may end the game at any moment from here on.
                    engine.store().flush();
                    break;
                default:
                    if (isFullscreenKey(e)) toggleFullscreen();
                    if (pads && pads->handle(engine, e)) break;
                    events.handle(engine, e, screen);
                    break;
            }
        }
        events.endBatch(engine);
        if (Input* input = engine.service<Input>(); input && tilt) tilt->update(*input, static_cast<double>(SDL_GetTicks64()) / 1000.0);
    }

    /// Game controllers and the tilt sensor: started once the first frames are shown, which
    /// need neither (the controllers present then arrive as "added" events).
    void startDevices() {
        devicesStarted = true;
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            padsStarted = true;
            pads.emplace();
        } else {
            log("Window", std::string("no game controllers: ") + SDL_GetError());
        }
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
            sensorsStarted = true;
            tilt.emplace(sdl::sdlSensorDevices());
        } else {
            log("Window", std::string("no sensors: ") + SDL_GetError());
        }
    }

    void draw(Engine& engine) {
        const Vec2 size = mapping().drawablePixels;
        renderer->draw(engine, static_cast<int>(size.x), static_cast<int>(size.y));
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

Vec2 Window::drawableSize() const { return impl_->mapping().drawablePixels; }

void Window::endFrame(Engine& engine) {
    if (!impl_->present) return;
    impl_->draw(engine);
    SDL_GL_SwapWindow(impl_->window);
    impl_->presentedAt = std::chrono::system_clock::now();
    if (impl_->pacer && !impl_->lastFrame) {
        const double end = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        const double wait = impl_->pacer->afterPresent(end);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    // The first scene's frame and the menu's first are shown before the controllers and sensors
    // start (a run that ends there never needs them).
    constexpr int kFramesBeforeDevices = 2;
    if (++impl_->presented >= kFramesBeforeDevices && !impl_->devicesStarted && !impl_->lastFrame) impl_->startDevices();
    impl_->pumpEvents(engine);
}

void Window::lastFrameNext() { impl_->lastFrame = true; }

std::chrono::system_clock::time_point Window::lastPresented() const { return impl_->presentedAt; }

void Window::setFrameRateCap(int fps) {
    if (impl_->pacer) impl_->pacer->setCap(fps);
}

gl::Renderer& Window::renderer() { return *impl_->renderer; }

bool Window::screenshot(const std::filesystem::path& png) {
    // Drawn into a buffer of our own: a hidden or covered window's pixels may not be there to read.
    const Vec2 size = drawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    gl::RenderTarget picture;
    if (!picture.ensure(w, h, 0)) return false;
    impl_->renderer->draw(*impl_->engine, w, h, picture.framebuffer());
    glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer());
    const bool ok = sdl::writeFramebufferPng(png, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

namespace {

/// Mesa's GL driver allocates a few bytes it frees only at exit, and is unloaded when the last
/// context goes: the leak checker then sees an allocation of a module that is no longer there.
/// Keeping the loaded driver modules resident for the rest of the process costs nothing and keeps
/// those bytes reachable.
void keepGlDriversResident() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "/dri/") || std::strstr(name, "_dri.so") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

/// Starts video and makes the window, its context and the renderer in `impl`. Returns "" or what
/// failed; on failure `impl` holds what was made, for its destructor to undo.
std::string openSurface(Window::Impl& impl, const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("video: ") + SDL_GetError();
    impl.videoStarted = true;
    // The size the player left the window at, shrunk to fit the display it opens on.
    // Only a window the player sees: a hidden one, or one drawn for screenshots, keeps the size it
    // was asked for.
    sdl::WindowSize size{options.width, options.height, false};
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool seen = options.present && !options.hidden && !(driver && std::string_view(driver) == "offscreen");
    if (seen) {
        impl.sizeFile = options.sizeFile;
        if (!options.sizeFile.empty())
            if (auto kept = sdl::readWindowSize(options.sizeFile)) size = *kept;
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = sdl::fitToDisplay(size, usable.w, usable.h);
    }
    impl.kept = size;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (size.fullscreen && !options.hidden) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(size.width, 1), std::max(size.height, 1), flags);
    if (!impl.window) return std::string("window: ") + SDL_GetError();
    impl.context = SDL_GL_CreateContext(impl.window);
    if (!impl.context) return std::string("OpenGL 3.3 context: ") + SDL_GetError();
    if (SDL_GL_MakeCurrent(impl.window, impl.context) != 0) return std::string("OpenGL context: ") + SDL_GetError();
    keepGlDriversResident();
    if (options.vsync && options.present) {
        if (SDL_GL_SetSwapInterval(1) != 0) log("Window", std::string("no vsync: ") + SDL_GetError());
        SDL_DisplayMode mode{};
        const int hz = SDL_GetWindowDisplayMode(impl.window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        impl.pacer.emplace(1.0 / hz);
    }
    impl.renderer = gl::Renderer::create();
    if (!impl.renderer) return "the renderer cannot be set up";
    return "";
}

}  // namespace

Window* openWindow(Engine& engine, WindowOptions options) {
    if (engine.service<Window>()) {
        logError("Window", "openWindow called twice for one engine");
        return engine.service<Window>();
    }
    // Fingers are pointers of their own; no mouse events made up from them (and none the other way).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    auto impl = std::make_unique<Window::Impl>();
    impl->engine = &engine;
    impl->present = options.present;
    std::string why = openSurface(*impl, options);
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!why.empty() && options.offscreenFallback && !(driver && std::string_view(driver) == "offscreen")) {
        // No display here: Mesa draws through EGL into memory just the same.
        impl = std::make_unique<Window::Impl>();
        impl->engine = &engine;
        impl->present = options.present;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        const std::string offscreen = openSurface(*impl, options);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        why = offscreen.empty() ? "" : why + "; offscreen: " + offscreen;
    }
    if (!why.empty()) {
        log("Window", "no window (" + why + "): running without one");
        return nullptr;
    }

    int openedW = 0, openedH = 0;
    SDL_GetWindowSize(impl->window, &openedW, &openedH);
    log("Window", std::string("opened ") + std::to_string(openedW) + "x" + std::to_string(openedH) +
                      " with " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" + SDL_GetCurrentVideoDriver() + ")");
    // The services that take the window's events.
    engine.ensureService<UiInput>();
    sdl::ensureInputService(engine);
    Window& window = engine.addService(std::unique_ptr<Window>(new Window(std::move(impl))));
    // The player's cap, now and whenever the options set it.
    setFrameRateApplier([](int fps) {
        if (Window* w = Engine::current().service<Window>()) w->setFrameRateCap(fps);
    });
    window.setFrameRateCap(frameRateCapSetting());
    return &window;
}

}  // namespace platform
