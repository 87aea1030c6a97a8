// Drawing cost against the size of the town. A street seen from a bus's chase camera, with N static
// buildings around it in blocks of the town, as in a driving scene that holds every level's places:
// the frame with 5,000 objects (the played level's 450 shown, the rest in levels not being played)
// is compared with the frame of a scene of 450 in the same run (the floor); a frame with all 5,000
// shown tells what culling alone does. Timed: the renderer's whole frame on the main thread (collecting,
// culling, sorting, issuing draws) at 1280x720, with the GPU's work finished outside the timing.
// Counters: shapes drawn, culled, draw calls. Offscreen (Mesa's software renderer here).
// BM_TownShapes times our side of the 3D pass alone, with no GL: finding the camera, bringing the
// kept draw data up to date and culling, so the figures tell our CPU from the driver's. With
// `moving`, the camera drives down the street (a new view every frame) and a bus-sized box moves
// with it (draw data worked out again and instance data uploaded every frame, as in a level).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/gl/draw_list.h"
#include "platform/gl/render_target.h"
#include "platform/gl/renderer.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

using namespace platform;

Json building(int i, float x, float z, float h) {
    return {{"name", "Building" + std::to_string(i)},
            {"position", {x, 0, z}},
            {"components",
             {{{"type", "MeshFilter"}, {"fields", {{"shape", "Box"}, {"size", {10, h, 12}}, {"center", {0, h / 2, 0}}}}},
              {{"type", "MeshRenderer"},
               {"fields", {{"materials", {{{"name", "building"}, {"color", {0.8, 0.75, 0.7}}, {"texture", "facade"}}}}}}}}}};
}

/// A town of `n` buildings in rows along streets 40 m apart, the camera in the first street. The
/// first `shown` are the level being played; the others belong to levels not being played and sit
/// under an inactive root, as the level selector leaves them. With `bus`, a bus-sized box in the
/// street ahead of the camera.
Json town(int n, int shown, bool bus) {
    Json objects = Json::array();
    objects.push_back({{"name", "Camera"}, {"position", {3, 6, -44}}, {"rotation", {15, 0, 0}},
                       {"components", {{{"type", "Camera"}, {"fields", {{"farClipPlane", 1500}}}}}}});
    if (bus)
        objects.push_back({{"name", "Bus"}, {"position", {3, 1.5, -30}},
                           {"components",
                            {{{"type", "MeshFilter"}, {"fields", {{"shape", "Box"}, {"size", {2.5, 3, 12}}}}},
                             {{"type", "MeshRenderer"}, {"fields", {{"materials", {{{"name", "bus"}, {"color", {0.9, 0.7, 0.1}}}}}}}}}}});
    objects.push_back({{"name", "Ground"},
                       {"components",
                        {{{"type", "MeshFilter"}, {"fields", {{"shape", "Plane"}, {"size", {3000, 0, 3000}}}}},
                         {{"type", "MeshRenderer"}, {"fields", {{"materials", {{{"name", "grass"}, {"texture", "grass"}}}}}}}}}});
    Json others = Json::array();
    const int perRow = 50;  // 50 buildings along 800 m on each side of a street
    for (int i = 0; i < n; ++i) {
        const int row = i / (2 * perRow), along = (i / 2) % perRow, side = i % 2;
        const float x = static_cast<float>(row) * 40.f + (side ? 14.f : -14.f);
        const float z = static_cast<float>(along) * 16.f - 40.f;
        (i < shown ? objects : others).push_back(building(i, x, z, 8.f + static_cast<float>((i * 7) % 12)));
    }
    if (!others.empty()) objects.push_back({{"name", "OtherLevels"}, {"active", false}, {"children", others}});
    return {{"objects", objects}};
}

/// One engine for the whole run: the live shapes join the engine current when they appear.
Engine& townEngine() {
    static Engine engine;
    return engine;
}

struct Offscreen {
    Engine& engine = townEngine();
    Window* window = nullptr;
    gl::RenderTarget target;

    Offscreen() {
        if (!getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        registerMeshTypes();
        registerCameraTypes();
        registerRenderTypes();
        registerUiTypes();
        WindowOptions o;
        o.hidden = true;
        o.present = false;
        o.vsync = false;
        window = openWindow(engine, o);
        if (window && !target.ensure(1280, 720, 0)) window = nullptr;
    }
};

/// Drives the camera and the bus one step down the street (back to the start after 200 m).
void drive(Engine& engine, int step) {
    const float z = static_cast<float>(step % 400) * 0.5f;
    engine.find("Camera")->transform().setPosition({3, 6, -44 + z});
    engine.find("Bus")->transform().setPosition({3, 1.5, -30 + z});
}

bool loadTown(benchmark::State& state, Engine& engine, int n, int shown, bool bus) {
    for (GameObject* root : engine.allRoots()) engine.destroy(*root);
    engine.frame(1.f / 60.f);
    if (engine.loadSceneFromJson(town(n, shown, bus), "Town")) return true;
    state.SkipWithError("town does not load");
    return false;
}

void BM_TownFrame(benchmark::State& state) {
    static Offscreen off;  // one context for the whole run
    if (!off.window) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    const int quality = static_cast<int>(state.range(1));
    const int shown = state.range(2) ? n : std::min(n, 450);
    const bool moving = state.range(3) != 0;
    if (!loadTown(state, off.engine, n, shown, moving)) return;
    qualitySettings().setLevel(quality);
    gl::Renderer& r = off.window->renderer();
    r.draw(off.engine, 1280, 720, off.target.framebuffer());  // textures made, buffers sized
    glFinish();
    int step = 0;
    for (auto _ : state) {
        if (moving) drive(off.engine, ++step);
        r.draw(off.engine, 1280, 720, off.target.framebuffer());
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    const gl::FrameStats& f = r.lastFrame();
    state.counters["drawn"] = f.meshes;
    state.counters["culled"] = f.culled;
    state.counters["calls"] = f.drawCalls;
    state.counters["casters"] = f.shadowCasters;
}

void BM_TownShapes(benchmark::State& state) {
    Engine& engine = townEngine();
    registerMeshTypes();
    registerCameraTypes();
    registerRenderTypes();
    const int n = static_cast<int>(state.range(0));
    const int shown = state.range(1) ? n : std::min(n, 450);
    const bool moving = state.range(2) != 0;
    if (!loadTown(state, engine, n, shown, moving)) return;
    gl::DrawCache cache;
    cache.update(engine);
    int step = 0, seen = 0, rebuilt = 0;
    for (auto _ : state) {
        if (moving) drive(engine, ++step);
        const Camera* camera = activeCamera(engine);
        cache.update(engine);
        const gl::Frustum view = gl::Frustum::fromMatrix(camera->projectionMatrix(1280.f / 720.f) * camera->viewMatrix());
        seen = 0;
        for (uint32_t i : cache.order()) seen += view.intersects(cache.items()[i].world);
        rebuilt = cache.rebuilt();
        benchmark::DoNotOptimize(seen);
    }
    state.counters["seen"] = seen;
    state.counters["rebuilt"] = rebuilt;
}

// Arguments: objects in the scene, quality level, whether all of them are shown (1) or only the
// played level's 450 (0), whether the camera and a bus move every frame. Sizes side by side, so
// that a slow spell of the machine hits both.
BENCHMARK(BM_TownFrame)
    ->ArgNames({"objects", "quality", "all_shown", "moving"})
    ->Args({450, 2, 0, 0})->Args({5000, 2, 0, 0})
    ->Args({450, 3, 0, 0})->Args({5000, 3, 0, 0})
    ->Args({5000, 2, 1, 0})
    ->Args({450, 2, 0, 1})->Args({5000, 2, 1, 1})
    ->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK(BM_TownShapes)
    ->ArgNames({"objects", "all_shown", "moving"})
    ->Args({450, 0, 0})->Args({5000, 1, 0})
    ->Args({450, 0, 1})->Args({5000, 1, 1})
    ->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
