#include "app/game.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iomanip>
#include <thread>

#include "app/register_types.h"
#include "app/screenshot.h"
#include "localisation/lang_assets.h"
#include "platform/audio.h"
#include "platform/curl/curl_http.h"
#include "platform/log.h"
#include "platform/sdl_mixer/sdl_mixer_audio.h"
#include "platform/settings.h"
#include "platform/sqlite_store.h"
#include "platform/window.h"
#include "platform/worker_heap.h"

namespace app {

std::unique_ptr<platform::Engine> makeGameEngine(const Options& options, StoreOpening opening) {
    std::optional<std::filesystem::path> dir;
    if (options.dataDir) dir = std::filesystem::path(*options.dataDir);
    const bool inBackground = opening == StoreOpening::InBackground;
    auto store = inBackground ? platform::openPlayerStoreInBackground(dir) : platform::openPlayerStore(dir);
    auto engine = std::make_unique<platform::Engine>();
    if (inBackground)
        engine->awaitTypes(std::async(std::launch::async, [] { registerAllTypes(); }).share());
    else
        registerAllTypes();
    engine->setStore(std::move(store));
    engine->app().setBrowserEnabled(!options.headless);
    // Sounds keep their state silently, and requests wait, until the sound device and the network
    // are opened (openSoundAndNetwork); headless runs never open the device.
    engine->addService(std::make_unique<platform::AudioService>());
    engine->addService(std::make_unique<platform::HttpClient>(platform::HttpClient::AwaitTransport{}));
    if (options.settingsFile) {
        std::string error = platform::applySettingsOverrideFile(*options.settingsFile);
        if (!error.empty()) platform::logError("App", error);
    }
    return engine;
}

void openSoundAndNetwork(platform::Engine& engine, const Options& options) {
    if (!options.headless) engine.service<platform::AudioService>()->setBackend(platform::openSdlMixerAudio());
    engine.service<platform::HttpClient>()->setTransport(platform::makeCurlTransport());
}

ScratchDataDir::ScratchDataDir(Options& options, const char* purpose) {
    if (options.dataDir) return;
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string("busgame-") + purpose + "-XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) {
        ok_ = false;
        return;
    }
    path_ = tmpl;
    options.dataDir = path_.string();
}

ScratchDataDir::~ScratchDataDir() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {
/// When the run's last frame was presented (`at`), in seconds since 1970, for timing the start-up
/// against other programs started the same way.
void writeFrameStamp(const std::string& file, std::chrono::system_clock::time_point at) {
    const double seconds = std::chrono::duration<double>(at.time_since_epoch()).count();
    std::ofstream out(file, std::ios::trunc);
    out << std::fixed << std::setprecision(6) << seconds << '\n';
    if (!out) platform::logError("App", "cannot write the frame stamp " + file);
}
}  // namespace

int runGame(const Options& options) {
    // The save file is checked and its backup renewed while the window opens.
    auto engine = makeGameEngine(options, StoreOpening::InBackground);
    // The first scene opens the one after it in its first frame: that file is read and parsed
    // while the window opens.
    engine->prefetchScene(1);
    // So are the sound list and the language tables' key matchers, which the menu's components
    // start with.
    auto matchersBuilt = std::async(std::launch::async, [dir = engine->assetsDir()] {
        const platform::WorkerHeap room(2 << 20);  // the matchers of every table: about 1.6 MB
        localisation::prepareKeyMatchers(dir);
    });
    engine->service<platform::AudioService>()->prepareLibrary(engine->assetsDir() / "sounds");
    platform::Window* window = nullptr;
    if (!options.headless) {
        platform::WindowOptions w;
        // A picture is wanted even where there is no display.
        w.offscreenFallback = options.screenshot.has_value();
        // The window opens as the player left it, beside the save store.
        w.sizeFile = (options.dataDir ? std::filesystem::path(*options.dataDir) : platform::defaultDataDir()) / "window.txt";
        window = platform::openWindow(*engine, w);
    }
    const bool windowed = window != nullptr;
    if (!options.headless && !windowed) platform::log("App", "no window could be opened: running headless");
    if (!engine->loadScene(0)) {
        platform::logError("App", "the first scene of the build's list cannot be loaded");
        return 1;
    }
    constexpr float kFrame = 1.f / 60.f;
    constexpr long kFramesBeforeSoundAndNetwork = 2;
    long frames = 0;
    std::future<void> mixerLoaded;
    auto last = std::chrono::steady_clock::now();
    auto next = last;
    while (!engine->app().quitRequested()) {
        if (options.frames && frames >= *options.frames) break;
        const bool lastFrame = options.frames && frames + 1 == *options.frames;
        if (window && lastFrame) window->lastFrameNext();  // nothing to pace for after it
        if (windowed && !options.screenshot) {
            // Frames as the display presents them (vsync), in real seconds; the engine caps a stall.
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            engine->frame(dt);
        } else {
            // A screenshot's frames advance 1/60 s each too, and wait for scene files being read,
            // so that the picture is the same every time.
            if (options.screenshot) engine->waitForBackgroundLoads();
            engine->frame(kFrame);
            if (!options.frames && !windowed) {
                // An open-ended headless run keeps real time.
                next += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(next);
            }
        }
        // Sound and network wait until the first frames are shown: the first scene's, in which it
        // opens the menu, and the menu's first. A run that ends here never needs them. Neither
        // holds a frame up: the curl transport opens its library on its own thread, SDL2_mixer's
        // is loaded on a worker and the device opened here once it is in.
        ++frames;
        // The frame was presented before the frame's end (a scene opened then starts after it).
        if (lastFrame && options.frameStamp)
            writeFrameStamp(*options.frameStamp, window ? window->lastPresented() : std::chrono::system_clock::now());
        if (frames == kFramesBeforeSoundAndNetwork && !(options.frames && frames >= *options.frames)) {
            engine->service<platform::HttpClient>()->setTransport(platform::makeCurlTransport());
            if (!options.headless) mixerLoaded = std::async(std::launch::async, [] { platform::preloadSdlMixer(); });
        }
        if (mixerLoaded.valid() && mixerLoaded.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            mixerLoaded.get();
            engine->service<platform::AudioService>()->setBackend(platform::openSdlMixerAudio());
        }
    }
    engine->store().flush();
    if (options.screenshot) {
        const std::string error = takeScreenshot(*engine, *options.screenshot);
        if (!error.empty()) {
            platform::logError("App", error);
            return 1;
        }
    }
    return 0;
}

}  // namespace app
