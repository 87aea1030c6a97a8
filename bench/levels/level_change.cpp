// How long the frames around a level's arrival take: from the main menu's level button into level
// 1, then from level 1's "Next level" into level 2. Each frame is timed on the main thread as the
// game runs it and then waits out the rest of its 1/60 s, so the scene file is read in the
// background over as many frames as in play.
//
//   build/bench/bench/levels/level_change [RUNS] [QUALITY]            headless
//   DISPLAY=:75 build/bench/bench/levels/level_change [RUNS] [QUALITY] in a window (no vsync; drawn with llvmpipe here)
// QUALITY is the stored quality level the run plays at (the default's when left out).
//
// Per change it prints: the median frame of the scene left (the floor), the longest frame of the
// loading screen (from the button to the change: where work done ahead of the scene lands), the
// frame in which the new scene replaces the old one (its objects built, unless built ahead, and
// woken), the new scene's first frame (its starts and its first drawing) and its second, and the
// frames from the button to the change. The hitch is the longest of those frames.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/game.h"
#include "app/options.h"
#include "data/Database.h"
#include "menus/LevelLoader.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/window.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

double timedFrame(platform::Engine& e) {
    const auto t0 = std::chrono::steady_clock::now();
    e.frame(kFrame);
    const auto end = std::chrono::steady_clock::now();
    std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
    return std::chrono::duration<double, std::milli>(end - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

LevelLoader* loader(platform::Engine& e) {
    auto all = e.findObjectsOfType<LevelLoader>();
    return all.empty() ? nullptr : all.front();
}

struct Change {
    double floor = 0;   ///< ms, median frame of the scene left
    double change = 0;  ///< ms, the frame at whose end the new scene replaced the old one
    double first = 0;   ///< ms, the new scene's first frame
    double second = 0;  ///< ms, its second
    double loading = 0;  ///< ms, the longest frame from the button to the change (the loading screen's)
    int frames = 0;     ///< from the button to the change
    double hitch() const { return std::max({change, first, loading}); }
};

/// Runs the scene that is up for 60 frames (the floor), presses `press`, and times the frames
/// until the scene that comes has run two frames of its own.
Change timeChange(platform::Engine& e, void (*press)(LevelLoader&)) {
    Change c;
    std::vector<double> before;
    for (int i = 0; i < 60; ++i) before.push_back(timedFrame(e));
    c.floor = median(before);
    const platform::Scene* old = e.activeScene();
    press(*loader(e));
    while (e.activeScene() == old && c.frames < 3000) {
        if (c.frames > 0) c.loading = std::max(c.loading, c.change);
        c.change = timedFrame(e);
        ++c.frames;
    }
    c.first = timedFrame(e);
    c.second = timedFrame(e);
    return c;
}

void print(const char* name, const Change& c) {
    std::printf("  %-10s floor %6.1f  loading %6.1f  change %6.1f  first %6.1f  second %6.1f ms, %d frames to the change\n", name,
                c.floor, c.loading, c.change, c.first, c.second, c.frames);
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int quality = argc > 2 ? std::atoi(argv[2]) : -1;
    const bool windowed = std::getenv("DISPLAY") != nullptr;
    platform::setLogSink([](const platform::LogLine&) {});
    std::printf("%s, %d runs, quality %s\n", windowed ? "window" : "headless", runs, quality >= 0 ? std::to_string(quality).c_str() : "as stored");
    std::vector<double> changes[2], firsts[2], hitches[2], floors[2], loadings[2];
    for (int run = 0; run < runs; ++run) {
        const auto dir = std::filesystem::temp_directory_path() / ("level_change_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        app::Options o;
        o.headless = !windowed;
        o.dataDir = dir.string();
        auto engine = app::makeGameEngine(o);
        if (windowed) {
            platform::WindowOptions w;
            w.vsync = false;
            if (!platform::openWindow(*engine, w)) {
                std::fprintf(stderr, "no window can be opened\n");
                return 1;
            }
        }
        if (quality >= 0) Database::Instance().QualityLevel(quality);
        if (!engine->loadScene("0-MENU")) return 1;
        Database::Instance().addLevel("2");
        const Change c[2] = {timeChange(*engine, [](LevelLoader& l) { l.OpenLevel("1"); }),
                             timeChange(*engine, [](LevelLoader& l) { l.NextLevel(); })};
        print("menu -> 1", c[0]);
        print("1 -> 2", c[1]);
        for (int k = 0; k < 2; ++k) {
            changes[k].push_back(c[k].change);
            firsts[k].push_back(c[k].first);
            hitches[k].push_back(c[k].hitch());
            floors[k].push_back(c[k].floor);
            loadings[k].push_back(c[k].loading);
        }
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    const char* names[2] = {"menu -> 1", "1 -> 2"};
    for (int k = 0; k < 2; ++k)
        std::printf("median %-10s floor %.1f, loading %.1f, change %.1f, first %.1f ms; hitch %.1f ms = %.1f periods of 1/60 s\n",
                    names[k], median(floors[k]), median(loadings[k]), median(changes[k]), median(firsts[k]), median(hitches[k]),
                    median(hitches[k]) / 16.667);
    return 0;
}
