// "1-ASIL BOLUM" holds the content of every numbered level; only the level being played may cost
// anything. Each benchmark runs twice in one process: on the shipped scene ("all") and on the
// same scene cut down to the played level and the places it names ("alone", the floor). The
// ratio all / alone is the figure; the goal is <= 1.1 for the frame and the step.
//
//   build/bench/bench/levels/bench_levels [--benchmark_repetitions=5]
//   env BENCH_LEVEL=40 ... to play another level than "1"
//   env BENCH_TODAY=old-1-asil-bolum.json ... adds a third run ("today") on that scene file, e.g.
//   the scene of an earlier commit: git show REV:assets/scenes/1-asil-bolum.json > old.json
#include "../bench_support.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "mission/mission_autopilot.h"
#include "app/register_types.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace fs = std::filesystem;

namespace {

using benchsupport::Quiet;

const char* kScene = "1-ASIL BOLUM";

std::string benchLevel() {
    const char* l = std::getenv("BENCH_LEVEL");
    return l && *l ? l : "1";
}

bool belongsTo(const nlohmann::json& child, const std::string& level) {
    std::string name = child.value("name", "");
    if (child.value("tag", "") != "mekan") return name == level;
    size_t from = 0;
    while (true) {
        size_t comma = name.find(',', from);
        if (name.substr(from, comma - from) == level) return true;
        if (comma == std::string::npos) return false;
        from = comma + 1;
    }
}

/// An assets folder that is the shipped one except for the numbered levels' scene, which is
/// `doc` (every other entry is a link to the shipped file).
fs::path assetsWith(const nlohmann::json& doc, const std::string& tag) {
    fs::path shipped = BUSGAME_ASSETS_DIR;
    fs::path dir = fs::temp_directory_path() / ("bench_levels_" + tag);
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    for (const auto& e : fs::directory_iterator(shipped))
        if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), dir / e.path().filename());
    for (const auto& e : fs::directory_iterator(shipped / "scenes"))
        if (e.path().filename() != "1-asil-bolum.json") fs::create_symlink(e.path(), dir / "scenes" / e.path().filename());
    std::ofstream(dir / "scenes" / "1-asil-bolum.json") << doc.dump();
    return dir;
}

/// The shipped scene holding only `level` and its places.
fs::path aloneAssets(const std::string& level) {
    std::ifstream in(fs::path(BUSGAME_ASSETS_DIR) / "scenes" / "1-asil-bolum.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    for (auto& root : doc.at("objects")) {
        if (root.value("name", "") != "Levels") continue;
        nlohmann::json kept = nlohmann::json::array();
        for (auto& c : root.at("children"))
            if (belongsTo(c, level)) kept.push_back(c);
        root["children"] = kept;
    }
    return assetsWith(doc, "alone_" + level);
}

const char* todayFile() {
    const char* f = std::getenv("BENCH_TODAY");
    return f && *f ? f : nullptr;
}

/// Variants: 0 the shipped scene, 1 the level alone, 2 the scene file of BENCH_TODAY.
const char* variantName(int64_t v) { return v == 0 ? "all" : v == 1 ? "alone" : "today"; }

void variants(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(1);
    if (todayFile()) b->Arg(2);
}

platform::EngineConfig config(int64_t variant) {
    static platform::EngineConfig configs[3];
    static bool made[3] = {};
    if (!made[variant]) {
        made[variant] = true;
        if (variant == 1) configs[1].assetsDir = aloneAssets(benchLevel());
        if (variant == 2) {
            std::ifstream in(todayFile());
            configs[2].assetsDir = assetsWith(nlohmann::json::parse(in), "today");
        }
    }
    return configs[variant];
}

void setUp() {
    app::registerAllTypes();
}

/// A level started and driven by the mission autopilot for `frames` frames of 20 ms.
void startDriving(platform::Engine& engine, int frames) {
    engine.store().setString("LoadingLevel", benchLevel());
    if (!engine.loadScene(kScene)) throw std::runtime_error("the scene does not load");
    for (int i = 0; i < 3; ++i) engine.frame(0.02f);
    if (!mission::setMissionAutopilot(true)) throw std::runtime_error("no player's bus");
    for (int i = 0; i < frames; ++i) engine.frame(0.02f);
}

// Engine, scene parse and build, the level's start (bus spawned, first frame).
void BM_LoadAndStart(benchmark::State& state) {
    setUp();
    Quiet quiet;
    const int64_t variant = state.range(0);
    for (auto _ : state) {
        platform::Engine engine(config(variant));
        engine.store().setString("LoadingLevel", benchLevel());
        if (!engine.loadScene(kScene)) {
            state.SkipWithError("the scene does not load");
            break;
        }
        engine.frame(0.02f);
        engine.frame(0.02f);
    }
    state.SetLabel(variantName(variant));
}
BENCHMARK(BM_LoadAndStart)->Apply(variants)->Unit(benchmark::kMillisecond);

/// Times `step` on a level that the autopilot has driven for `warmFrames` frames; reports the
/// colliders and bodies in the physics world (the same in every variant when inactive content
/// stays out of it).
template <class Step>
void drivenLevel(benchmark::State& state, int warmFrames, Step step) {
    setUp();
    Quiet quiet;
    const int64_t variant = state.range(0);
    platform::Engine engine(config(variant));
    startDriving(engine, warmFrames);
    for (auto _ : state) step(engine);
    auto& world = platform::PhysicsWorld::get();
    state.counters["colliders"] = static_cast<double>(world.colliderCount());
    state.counters["bodies"] = static_cast<double>(world.bodyCount());
    state.SetLabel(variantName(variant));
}

// One headless frame (one physics step) while the autopilot drives the bus, 1000 frames in a row
// from 2 s after the start: the same drive in every scene.
void BM_LevelFrame(benchmark::State& state) {
    drivenLevel(state, 100, [](platform::Engine& e) { e.frame(0.02f); });
}
BENCHMARK(BM_LevelFrame)->Apply(variants)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The physics step alone (Bullet world, our syncs and event scan), the bus rolling on.
void BM_PhysicsStep(benchmark::State& state) {
    drivenLevel(state, 300, [](platform::Engine& e) { platform::PhysicsWorld::get().fixedStep(e, 0.02f); });
}
BENCHMARK(BM_PhysicsStep)->Apply(variants)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
