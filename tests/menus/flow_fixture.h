#pragma once
// An engine on a small scene list of its own (the game's four positions, each scene holding one
// object named after it), with the menus', mission's, UI and publisher types and a simulated
// host that records its calls and reports no video by itself.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "menus/menu_types.h"
#include "mission/mission_types.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/host.h"
#include "platform/host/desktop_host.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "publisher/publisher_types.h"
#include "support/scene_json.h"

namespace flowtest {

using platform::Json;

using testing_support::comp;
using testing_support::node;

/// The scenes of the list, in build order.
inline const char* const kScenes[] = {"Load", "0-MENU", "1-ASIL BOLUM", "MEGA UPDATE"};

/// Writes the small assets folder once per test executable; removed when it exits.
inline std::filesystem::path assetsDir() {
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder dir{[] {
        auto d = std::filesystem::temp_directory_path() / ("busgame-flow-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "scenes");
        Json list = Json::array();
        int i = 0;
        for (const char* name : kScenes) {
            const std::string file = "scene" + std::to_string(i++) + ".json";
            list.push_back({{"name", name}, {"file", file}});
            std::ofstream(d / "scenes" / file) << Json{{"objects", {node(std::string("In ") + name)}}}.dump();
        }
        std::ofstream(d / "scenes" / "index.json") << Json{{"scenes", list}}.dump();
        return d;
    }()};
    return dir.path;
}

class FlowFixture : public ::testing::Test {
protected:
    FlowFixture() : engine(platform::EngineConfig{assetsDir()}) {
        platform::registerUiTypes();
        platform::registerAudioTypes();
        platform::registerRenderTypes();
        publisher::registerPublisherTypes();
        mission::registerMissionTypes();
        menus::registerMenuTypes();
        platform::DesktopHostConfig config;
        config.videoSeconds = -1;
        auto h = std::make_unique<platform::DesktopHost>(config);
        host = h.get();
        platform::installHost(engine, std::move(h));
    }

    /// Loads `objects` as the scene `name` and runs one frame, so that every component started.
    void play(const Json& objects, const std::string& name = "1-ASIL BOLUM") {
        ASSERT_TRUE(engine.loadSceneFromJson({{"objects", objects}}, name));
        engine.frame(1.f / 60.f);
    }
    std::string sceneName() const { return engine.activeScene() ? engine.activeScene()->name() : ""; }
    /// Runs frames of 1/60 s until `done` holds; false after 10 s of wall-clock time. Scene files are
    /// read on a worker thread, so a frame loop that outruns it must wait in real time.
    bool runUntil(const std::function<bool()>& done, const std::function<void()>& eachFrame = {}) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (eachFrame) eachFrame();
            engine.frame(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    bool runUntilScene(const std::string& name, const std::function<void()>& eachFrame = {}) {
        return runUntil([&] { return sceneName() == name; }, eachFrame);
    }
    /// A host message, delivered at the next frame as the host's would be.
    void hostMessage(const std::string& operation) {
        host->post({"AndroidObj", operation, ""});
        engine.frame(1.f / 60.f);
    }
    std::string loadingLevel() { return engine.store().getString("LoadingLevel"); }

    platform::LogCapture logs;
    platform::Engine engine;
    platform::DesktopHost* host = nullptr;
};

}  // namespace flowtest
