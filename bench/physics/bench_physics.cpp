// One physics step through our layer against raw Bullet on the same world:
//   flat ground or a 10 000-triangle road mesh, x 0 / 100 / 1000 static boxes, x with and without
//   a trigger volume around the bus, which drives a steady circle.
// And how fast the autopilot parks a bus, in simulated seconds per second.
//
//   bench_physics                          Google Benchmark, all cases in one run
//   bench_physics --ratio                  wall-time ratios ours / raw and ours / raw tuned with
//                                          the worlds stepped in alternating blocks (the machines
//                                          here are shared: interleaving cancels their drifting load)
//   bench_physics --count FLAVOUR GROUND BOXES TRIGGER STEPS
//                                          runs STEPS steps of one case with callgrind's
//                                          instrumentation switched on only for them (callgrind.sh)
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/vehicle.h"
#include "worlds.h"

namespace {

using namespace bench;

void BM_Step(benchmark::State& state) {
    auto flavour = static_cast<Flavour>(state.range(0));
    Setup s{static_cast<Ground>(state.range(1)), static_cast<int>(state.range(2)), state.range(3) != 0};
    auto world = makeWorld(flavour, s);
    long before = world->stays();
    for (auto _ : state) world->step();
    state.counters["stays_per_step"] = double(world->stays() - before) / double(state.iterations());
    state.counters["bus_speed"] = world->busSpeed();
    state.SetLabel(std::string(name(flavour)) + (s.ground == Ground::Flat ? "/flat" : "/mesh") + "/boxes:" +
                   std::to_string(s.boxes) + (s.trigger ? "/trigger" : ""));
}

void stepArgs(benchmark::internal::Benchmark* b) {
    for (int ground : {0, 1})
        for (int boxes : {0, 100, 1000})
            for (int trigger : {0, 1})
                for (int flavour : {0, 1, 2}) b->Args({flavour, ground, boxes, trigger});
}
BENCHMARK(BM_Step)->Apply(stepArgs)->ArgNames({"flavour", "ground", "boxes", "trigger"});

/// A bus parks 60 m away round a quarter turn with the autopilot, on open ground.
void BM_AutopilotPark(benchmark::State& state) {
    using namespace platform;
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        Engine engine;
        registerVehicleTypes();
        GameObject& g = engine.createObject("Ground");
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<BoxCollider>()->size = {600, 1, 600};
        g.getComponent<BoxCollider>()->refresh();
        auto* bus = engine.createObject("Bus").addComponent<VehicleController>();
        auto* pilot = bus->gameObject().addComponent<Autopilot>();
        engine.runFrames(50, Clock::kFixedDeltaTime);
        pilot->setTarget({-40, 0, 50}, -90, false, 0.4f, 3.f);
        auto t0 = std::chrono::steady_clock::now();
        int steps = 0;
        while (pilot->status() == AutopilotStatus::Driving && steps < 50 * 300) {
            engine.frame(Clock::kFixedDeltaTime);
            ++steps;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += steps * Clock::kFixedDeltaTime;
        if (pilot->status() != AutopilotStatus::Arrived) state.SkipWithError("the autopilot did not arrive");
    }
    state.counters["simulated_s"] = simulated / double(state.iterations());
    state.counters["times_real_time"] = simulated / wall;
}
BENCHMARK(BM_AutopilotPark)->Unit(benchmark::kMillisecond);

int ratioMode() {
    using clock = std::chrono::steady_clock;
    std::printf("| case | ours µs | raw µs | raw tuned µs | ours / raw | ours / raw tuned |\n|---|---|---|---|---|---|\n");
    for (int ground : {0, 1})
        for (int boxes : {0, 100, 1000})
            for (int trigger : {0, 1}) {
                Setup s{static_cast<Ground>(ground), boxes, trigger != 0};
                std::unique_ptr<World> worlds[3];
                for (int f = 0; f < 3; ++f) worlds[f] = makeWorld(static_cast<Flavour>(f), s);
                std::vector<double> blocks[3];
                const int kBlock = 100, kRounds = 41;
                for (int round = 0; round < kRounds; ++round)
                    for (int f = 0; f < 3; ++f) {
                        auto t0 = clock::now();
                        for (int i = 0; i < kBlock; ++i) worlds[f]->step();
                        blocks[f].push_back(std::chrono::duration<double, std::micro>(clock::now() - t0).count() / kBlock);
                    }
                double med[3];
                for (int f = 0; f < 3; ++f) {
                    std::nth_element(blocks[f].begin(), blocks[f].begin() + kRounds / 2, blocks[f].end());
                    med[f] = blocks[f][kRounds / 2];
                }
                std::printf("| %s/boxes:%d%s | %.1f | %.1f | %.1f | %.2f | %.2f |\n", ground ? "mesh" : "flat", boxes,
                            trigger ? "/trigger" : "", med[0], med[1], med[2], med[0] / med[1], med[0] / med[2]);
            }
    return 0;
}

int countMode(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s --count ours|raw|raw_tuned flat|mesh BOXES 0|1 STEPS\n", argv[0]);
        return 2;
    }
    Flavour f = !std::strcmp(argv[2], "ours") ? Flavour::Ours : !std::strcmp(argv[2], "raw") ? Flavour::Raw : Flavour::RawTuned;
    Setup s{!std::strcmp(argv[3], "mesh") ? Ground::MeshRoad : Ground::Flat, std::atoi(argv[4]), std::atoi(argv[5]) != 0};
    int steps = std::atoi(argv[6]);
    auto world = makeWorld(f, s);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < steps; ++i) world->step();
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("stays %ld speed %.2f\n", world->stays(), world->busSpeed());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && !std::strcmp(argv[1], "--count")) return countMode(argc, argv);
    if (argc > 1 && !std::strcmp(argv[1], "--ratio")) return ratioMode();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
