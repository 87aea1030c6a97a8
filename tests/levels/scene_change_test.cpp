// Going into a level, the player sees the loading screen until the level's own first frame: no
// picture shows neither a camera nor the loading screen (black), neither the frames the window
// draws nor the state between two frames (where a screenshot is taken), from the main menu's level
// button and from a level's "Next level" alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.h"
#include "data/Database.h"
#include "menus/LevelLoader.h"
#include "mission/StartPointScript.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "shared_content.h"

namespace {

/// What a picture of the engine's state would show.
struct Seen {
    std::string scene;
    std::string when;
    bool camera = false;
    bool loadingScreen = false;
};

Seen look(platform::Engine& e, const char* when) {
    Seen f;
    f.scene = e.activeScene()->name();
    f.when = when;
    f.camera = platform::activeCamera(e) != nullptr;
    for (LevelLoader* l : e.findObjectsOfType<LevelLoader>())
        if (l->LoadingScreen.get() && l->LoadingScreen->activeInHierarchy()) f.loadingScreen = true;
    return f;
}

/// Looks where the window draws each frame (after the frame's late updates).
class FrameWatch : public platform::EngineService {
public:
    explicit FrameWatch(std::vector<Seen>& out) : out_(out) {}
    void endFrame(platform::Engine& e) override { out_.push_back(look(e, "drawn in the frame")); }

private:
    std::vector<Seen>& out_;
};

class SceneChange : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::registerAllTypes(); }
    void SetUp() override {
        leveltest::shareContent(engine);
        engine.addService(std::make_unique<FrameWatch>(seen));
    }

    LevelLoader& loader() {
        auto all = engine.findObjectsOfType<LevelLoader>();
        EXPECT_EQ(all.size(), 1u);
        return *all.front();
    }

    /// Frames (each waiting for the scene being read, as a slow machine would) until `level` is the
    /// running mission, then a few more; every frame from the first one watched must show something.
    void playInto(const std::string& level) {
        const size_t from = seen.size();
        for (int i = 0; i < 600; ++i) {
            engine.waitForBackgroundLoads();
            engine.frame(1.f / 60.f);
            // Between frames, where a screenshot or a scenario's picture is taken.
            seen.push_back(look(engine, "between frames"));
            StartPointScript* sp = StartPointScript::activeScript.get();
            if (sp && sp->gameObject().parent()->name() == level) break;
        }
        ASSERT_NE(StartPointScript::activeScript.get(), nullptr);
        ASSERT_EQ(StartPointScript::activeScript->gameObject().parent()->name(), level);
        engine.runFrames(5, 1.f / 60.f);
        for (size_t i = from; i < seen.size(); ++i)
            EXPECT_TRUE(seen[i].camera || seen[i].loadingScreen)
                << "picture " << i - from << " (" << seen[i].when << ") of \"" << seen[i].scene
                << "\" is black: no camera, no loading screen";
    }

    platform::Engine engine;
    platform::LogCapture logs;
    std::vector<Seen> seen;
};

TEST_F(SceneChange, NoBlackFrameFromTheMenuIntoALevelNorFromALevelIntoTheNext) {
    ASSERT_TRUE(engine.loadScene("0-MENU"));
    engine.runFrames(3, 1.f / 60.f);
    Database::Instance().addLevel("2");

    loader().OpenLevel("1");
    playInto("1");

    loader().NextLevel();
    playInto("2");
}

}  // namespace
