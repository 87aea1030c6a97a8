// The CPU that the HUD's per-frame parts (DriveHud, ParkingGuide, TouchControls and its controls,
// CameraSwitch, ArrowAboveBus, PauseControl) add to a headless frame of level 1, with the bus
// standing 6 m off the first stop's centre, where the guide measures and writes its readout every
// frame. The same engine runs blocks of frames with those parts switched off and on in turn, so
// both figures come from the same minutes of the machine; the counters are microseconds of CPU
// per frame and their difference.
//
//   build/bench/bench/hud/bench_hud
#include "../bench_support.h"
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "app/register_types.h"
#include "menus/menu_types.h"
#include "menus/pause_control.h"
#include "mission/StartPointScript.h"
#include "mission/arrow_above_bus.h"
#include "mission/camera_switch.h"
#include "mission/drive_hud.h"
#include "mission/parking_guide.h"
#include "mission/touch_controls.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"

namespace {

using benchsupport::cpuSeconds;
using benchsupport::Quiet;

template <class T>
void collect(platform::Engine& engine, std::vector<platform::Component*>& out) {
    for (T* c : engine.findObjectsOfType<T>(true)) out.push_back(c);
}

void BM_Level1FrameWithAndWithoutHud(benchmark::State& state) {
    app::registerAllTypes();
    menus::registerMenuTypes();
    Quiet quiet;
    platform::Engine engine;
    engine.store().setString("LoadingLevel", "1");
    if (!engine.loadScene("1-ASIL BOLUM")) {
        state.SkipWithError("the driving scene does not load");
        return;
    }
    constexpr float kFrame = 1.f / 60.f;
    for (int i = 0; i < 90; ++i) engine.frame(kFrame);  // the bus is spawned, the first stop is active
    StartPointScript* sp = StartPointScript::activeScript.get();
    platform::GameObject* bus = sp ? sp->bus.get() : nullptr;
    platform::GameObject* stop = sp && !sp->busStops.empty() ? sp->busStops[0].get() : nullptr;
    if (!bus || !stop) {
        state.SkipWithError("level 1 has no bus or no stop");
        return;
    }
    const platform::Transform& st = stop->transform();
    bus->transform().setPositionAndRotation(st.position() - st.forward() * 6.f, st.rotation());
    for (int i = 0; i < 60; ++i) engine.frame(kFrame);  // settled on its wheels

    std::vector<platform::Component*> hud;
    collect<mission::DriveHud>(engine, hud);
    collect<mission::ParkingGuide>(engine, hud);
    collect<mission::TouchControls>(engine, hud);
    collect<mission::TouchButton>(engine, hud);
    collect<mission::TouchWheel>(engine, hud);
    collect<mission::CameraSwitch>(engine, hud);
    collect<mission::ArrowAboveBus>(engine, hud);
    collect<menus::PauseControl>(engine, hud);
    const auto* guide = engine.findObjectOfType<mission::ParkingGuide>();
    auto setHud = [&](bool on) {
        for (platform::Component* c : hud) c->setOn(on);
    };

    constexpr int kBlock = 100;
    double off = 0, on = 0;
    long frames = 0;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool withHud = pass == 1;
            setHud(withHud);
            engine.frame(kFrame);  // the switch itself is not timed
            const double t0 = cpuSeconds();
            for (int i = 0; i < kBlock; ++i) engine.frame(kFrame);
            (withHud ? on : off) += cpuSeconds() - t0;
        }
        frames += kBlock;
    }
    if (!guide || !guide->readout.get() || !guide->readout.get()->activeInHierarchy())
        state.SkipWithError("the guide's readout did not show: the bus is not where the guide measures");
    state.SetLabel(std::to_string(hud.size()) + " HUD components");
    state.counters["frame_us"] = off / static_cast<double>(frames) * 1e6;
    state.counters["frame_hud_us"] = on / static_cast<double>(frames) * 1e6;
    state.counters["added_us"] = (on - off) / static_cast<double>(frames) * 1e6;
    state.counters["ratio"] = off > 0 ? on / off : 0;
}
BENCHMARK(BM_Level1FrameWithAndWithoutHud)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
