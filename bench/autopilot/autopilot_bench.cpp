// The autopilot plays the reference level (the plain sequence level with the most stops: no time
// limit, no lives, no obstacles) from a fresh save to the win, the way `--autoplay` does: the first
// scene, the main menu, the level opened by the menu's LevelLoader. The figure is game seconds of
// the level simulated per wall second (counter game_s_per_s), with the way in included; the load
// of the driving scene (BM_LoadReferenceLevel) and of the menu (BM_OpenMainMenu) are reported apart.
//
//   build/bench-release/bench/autopilot/bench_autopilot
#include "../bench_support.h"
#include <benchmark/benchmark.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay.h"
#include "app/register_types.h"
#include "data/GameConfigs.h"
#include "data/level_catalog.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"

namespace {

using benchsupport::Quiet;

/// The plain sequence level with the most stops, in table order on a tie.
std::string referenceLevel() {
    std::ifstream in(std::string(BUSGAME_SOURCE_DIR) + "/tools/levels/levels.json");
    nlohmann::json t = nlohmann::json::parse(in);
    std::string best;
    size_t stops = 0;
    for (const auto& l : t.at("levels")) {
        bool plain = !l.value("free", false) && l.value("time", 0.0) == 0.0 && l.value("life", 0) == 0 &&
                     !l.contains("obstacles");
        if (plain && l.at("stops").size() > stops) {
            stops = l.at("stops").size();
            best = l.at("name").get<std::string>();
        }
    }
    if (best.empty()) throw std::runtime_error("the level table has no plain sequence level");
    return best;
}

void BM_AutoplayReferenceLevel(benchmark::State& state) {
    app::registerAllTypes();
    Quiet quiet;
    const std::string level = referenceLevel();
    app::AutoplaySettings settings;
    settings.frameSeconds = static_cast<float>(state.range(0)) / 1000.f;
    double gameSeconds = 0;
    for (auto _ : state) {
        platform::Engine engine;
        app::AutoplayReport r = app::autoplayLevel(engine, level, settings);
        if (r.outcome != app::AutoplayReport::Outcome::Won) {
            state.SkipWithError(("level " + level + " not won: " + r.detail).c_str());
            break;
        }
        gameSeconds += r.endTime;
    }
    state.SetLabel("level " + level + ", frame " + std::to_string(state.range(0)) + " ms");
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}
// 20 ms frames: one physics step per frame (the autoplay default); 16 ms: a 60 Hz display's frames.
BENCHMARK(BM_AutoplayReferenceLevel)->Arg(20)->Arg(16)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadReferenceLevel(benchmark::State& state) {
    app::registerAllTypes();
    Quiet quiet;
    const std::string level = referenceLevel();
    for (auto _ : state) {
        platform::Engine engine;
        playerdata::setLoadingLevel(level);
        if (!engine.loadScene(playerdata::sceneOf(level))) {
            state.SkipWithError("the driving scene does not load");
            break;
        }
        engine.frame(0.02f);
    }
}
BENCHMARK(BM_LoadReferenceLevel)->Unit(benchmark::kMillisecond);

/// The way into a level that the demo takes before it: the first scene, then the main menu.
void BM_OpenMainMenu(benchmark::State& state) {
    app::registerAllTypes();
    Quiet quiet;
    const std::string menu(GameConfigs::MainMenuScene);
    for (auto _ : state) {
        platform::Engine engine;
        if (!engine.loadScene(0)) {
            state.SkipWithError("the first scene does not load");
            break;
        }
        for (int frames = 0; engine.activeScene()->name() != menu; ++frames) {
            if (frames > 100) {
                state.SkipWithError("the main menu does not come up");
                return;
            }
            engine.waitForBackgroundLoads();
            engine.frame(0.02f);
        }
    }
}
BENCHMARK(BM_OpenMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
