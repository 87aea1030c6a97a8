// Component dispatch: one frame of our runtime (fixed step, update, late update, delayed calls,
// routines, destroy queue) over 1000 objects x 3 components, against the floor: a plain loop of
// checked virtual calls over the same number of components. Frames of 0.02 s take exactly one
// physics step, so every component gets fixedUpdate, update and lateUpdate once in both loops.
//
// `bench_core` runs the Google Benchmark timings; `bench_core --frames N engine|plain` runs N frames
// of one loop only, for instruction counts under callgrind (bench/core/callgrind.sh).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "components.h"
#include "platform/engine.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kPerObject = 3;

using benchcore::PlainBase;

void fillEngine(platform::Engine& engine) {
    for (int i = 0; i < kObjects; ++i) {
        auto& o = engine.createObject("o" + std::to_string(i));
        for (int k = 0; k < kPerObject; ++k) benchcore::addWork(o);
    }
    engine.frame(0.02f);  // runs the starts
}

std::vector<std::unique_ptr<PlainBase>> fillPlain() {
    std::vector<std::unique_ptr<PlainBase>> comps;
    for (int i = 0; i < kObjects * kPerObject; ++i) comps.push_back(benchcore::makePlainWork());
    return comps;
}

__attribute__((noinline)) void engineFrames(platform::Engine& engine, long n) {
    for (long i = 0; i < n; ++i) engine.frame(0.02f);
}

__attribute__((noinline)) void plainFrames(std::vector<std::unique_ptr<PlainBase>>& comps, long n) {
    for (long i = 0; i < n; ++i) {
        for (auto& c : comps)
            if (c->on) c->fixedUpdate();
        for (auto& c : comps)
            if (c->on) c->update();
        for (auto& c : comps)
            if (c->on) c->lateUpdate();
    }
}

void BM_EngineFrame(benchmark::State& state) {
    platform::Engine engine;
    fillEngine(engine);
    for (auto _ : state) engineFrames(engine, 1);
    state.SetItemsProcessed(state.iterations() * kObjects * kPerObject);
}
BENCHMARK(BM_EngineFrame);

void BM_PlainVirtualLoop(benchmark::State& state) {
    auto comps = fillPlain();
    for (auto _ : state) plainFrames(comps, 1);
    state.SetItemsProcessed(state.iterations() * kObjects * kPerObject);
}
BENCHMARK(BM_PlainVirtualLoop);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--frames") == 0) {
        long n = std::stol(argv[2]);
        if (std::strcmp(argv[3], "engine") == 0) {
            platform::Engine engine;
            fillEngine(engine);
            engineFrames(engine, n);
        } else {
            auto comps = fillPlain();
            plainFrames(comps, n);
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
