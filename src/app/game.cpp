#include "app/game.h"

#include <chrono>
#include <thread>

#include "app/register_types.h"
#include "platform/log.h"
#include "platform/sqlite_store.h"

namespace app {

std::unique_ptr<platform::Engine> makeGameEngine(const Options& options) {
    registerAllTypes();
    auto engine = std::make_unique<platform::Engine>();
    std::optional<std::filesystem::path> dir;
    if (options.dataDir) dir = std::filesystem::path(*options.dataDir);
    engine->setStore(platform::openPlayerStore(dir));
    engine->app().setBrowserEnabled(!options.headless);
    return engine;
}

int runGame(const Options& options) {
    auto engine = makeGameEngine(options);
    if (!engine->loadScene(0)) {
        platform::logError("App", "the first scene of the build's list cannot be loaded");
        return 1;
    }
    constexpr float kFrame = 1.f / 60.f;
    long frames = 0;
    auto next = std::chrono::steady_clock::now();
    while (!engine->app().quitRequested()) {
        if (options.frames && frames >= *options.frames) break;
        engine->frame(kFrame);
        ++frames;
        if (!options.frames) {
            // An open-ended run keeps real time.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    engine->store().flush();
    return 0;
}

}  // namespace app
