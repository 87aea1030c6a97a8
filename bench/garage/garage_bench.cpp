// The garage's showroom in the shipped menu scene "0-MENU", with the garage open:
// - BM_MenuFrame: one headless frame with the showroom bus standing (the floor);
// - BM_LoadBusAndFrame/<paint>: one LoadBus (destroy the old instance, instantiate the next bus's
//   template, paint it, place it on the platform) and the frame that flushes the destroyed one,
//   stepping through the 19 buses as browsing does; 0 the factory paint, 1 a texture;
// - BM_LoadBusFirstTime: the first load of a template, read from its file (once per bus and run).
// A load's own cost is BM_LoadBusAndFrame minus BM_MenuFrame.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/register_types.h"
#include "data/GameConfigs.h"
#include "garage/Marketing.h"
#include "menus/MenuController.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kBuses = static_cast<int>(GameConfigs::Busses.size());

/// The menu scene of a returning player with the garage open and settled.
struct OpenGarage {
    platform::LogCapture quiet;
    platform::Engine engine;
    Marketing* garage = nullptr;

    OpenGarage() {
        app::registerAllTypes();
        engine.store().setInt("DatabaseCreated", 1);
        engine.store().setInt("Mute", 1);
        engine.store().setString("Version", std::string(engine.app().version()));
        if (!engine.loadScene("0-MENU")) return;
        engine.frame(kFrame);
        if (auto* menu = engine.find("Canvas")->getComponent<MenuController>()) menu->OpenGarajMenu();
        engine.runSeconds(1.f, kFrame);
        garage = engine.find("Stage")->getComponent<Marketing>();
    }
};

void BM_MenuFrame(benchmark::State& state) {
    OpenGarage g;
    if (!g.garage) return state.SkipWithError("no garage in the menu scene");
    for (auto _ : state) g.engine.frame(kFrame);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_LoadBusAndFrame(benchmark::State& state) {
    OpenGarage g;
    if (!g.garage) return state.SkipWithError("no garage in the menu scene");
    const bool texture = state.range(0) == 1;
    for (int i = 0; i < kBuses; ++i) g.garage->LoadBus(i, 0, false);  // every template read once
    g.engine.frame(kFrame);
    int bus = 0;
    for (auto _ : state) {
        g.garage->LoadBus(bus, texture ? 1 : 0, texture);
        g.engine.frame(kFrame);
        bus = (bus + 1) % kBuses;
    }
}
BENCHMARK(BM_LoadBusAndFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoadBusFirstTime(benchmark::State& state) {
    int bus = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<OpenGarage>();  // a fresh engine: no template read yet but the current bus's
        if (!g->garage) return state.SkipWithError("no garage in the menu scene");
        const int next = 1 + bus % (kBuses - 1);
        state.ResumeTiming();
        g->garage->LoadBus(next, 0, false);
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
        ++bus;
    }
}
BENCHMARK(BM_LoadBusFirstTime)->Unit(benchmark::kMicrosecond)->Iterations(38);

}  // namespace

BENCHMARK_MAIN();
