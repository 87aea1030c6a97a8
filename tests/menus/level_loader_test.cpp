// LevelLoader: opening levels behind the loading screen, the in-level controls and the continue
// video after a loss.
#include <gtest/gtest.h>

#include "data/Database.h"
#include "menus/LevelLoader.h"
#include "mission/StartPointScript.h"
#include "flow_fixture.h"

namespace {

using flowtest::comp;
using flowtest::Json;
using flowtest::node;

/// A driving level's controls: the loader with its loading screen, a lose panel, and a mission
/// controller with 3 lives and no bus.
Json levelScene() {
    // The screen starts inactive and its bar at 0.4, so a test that finds the screen up or the bar
    // at 0 knows that the loader did it.
    Json loading = node("Loading",
                        Json::array({comp("RectTransform"), comp("Image")}),
                        Json::array({node("Bar", Json::array({comp("RectTransform"), comp("Image", {{"fillAmount", 0.4}})})),
                                     node("Percent", Json::array({comp("RectTransform"), comp("Text")}))}),
                        false);
    // The loader names its parts by scene path, so renaming a node here breaks those references.
    // The order counts too: the test of the continue video's extra time patches StartPoint as
    // element 2 of this array.
    return Json::array({
        node("Controls", Json::array({comp("LevelLoader", {{"LoadingScreen", "Canvas/Loading"},
                                                           {"percent", "Canvas/Loading/Percent"},
                                                           {"loadingBar", "Canvas/Loading/Bar"}})})),
        node("Canvas", Json::array({comp("Canvas")}), Json::array({loading, node("Lose")})),
        node("StartPoint", Json::array({comp("StartPointScript", {{"SpawnBus", false}, {"life", 3}})})),
    });
}

// Each test starts with levelScene() loaded and one frame run. The accessors search the scene
// again on each call, so they still reach the current objects after a test has played the scene a
// second time; references kept across a play() would not.
class LevelLoaderTest : public flowtest::FlowFixture {
protected:
    // The scene takes play()'s default name, "1-ASIL BOLUM". A test that waits for that same name
    // must first play the scene under another one, or the wait would end before the first frame.
    void SetUp() override { play(levelScene()); }
    LevelLoader& loader() { return *engine.findObjectOfType<LevelLoader>(); }
    platform::Image& bar() { return *engine.findPath("Canvas/Loading/Bar")->getComponent<platform::Image>(); }
    std::string percent() { return engine.findPath("Canvas/Loading/Percent")->getComponent<platform::Text>()->text; }
    bool active(const std::string& path) { return engine.findPath(path)->activeInHierarchy(); }

    /// Frames until the scene changes; checks that activation was held back until the bar was full
    /// and that a full bar read 99.
    void expectScreenUntilActivated(const std::string& scene) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(active("Canvas/Loading"));
        // Taken before any frame runs, because the loader belongs to the scene that this load
        // replaces.
        auto op = loader().sceneLoadingOperation;
        ASSERT_TRUE(op);
        EXPECT_EQ(op->sceneName(), scene);
        std::string lastPercent;
        // runUntil tests the scene name first, then calls this check, then runs the frame. The
        // check therefore only ever sees the old scene, where the bar and the percent label can
        // still be found.
        EXPECT_TRUE(runUntilScene(scene, [&] {
            // An equality tests both directions: activation stays held while the bar is below 1,
            // and it is released as soon as the bar is full.
            EXPECT_EQ(op->allowSceneActivation, bar().fillAmount == 1.f);
            lastPercent = percent();
        }));
        // This is the text read just before the frame that changed the scene; the label itself can
        // no longer be looked up here.
        EXPECT_EQ(lastPercent, "99");
    }
};

TEST_F(LevelLoaderTest, StartEmptiesTheBarRunsTheClockAndReappliesTheStoredQuality) {
    // The stored quality (4) and the one in force (1) differ on purpose and the clock is stopped,
    // so that the second play() has all three things to put right: quality 1 to 4, time scale 0 to
    // 1 and bar 0.4 to 0.
    Database::Instance().QualityLevel(4);
    platform::qualitySettings().setLevel(1);
    platform::Time::setTimeScale(0.f);
    play(levelScene());
    EXPECT_EQ(bar().fillAmount, 0.f);
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_EQ(platform::qualitySettings().level(), 4);
}

TEST_F(LevelLoaderTest, OpenLevelStoresTheNameAtOnceAndActivatesTheLevelsSceneWhenTheBarIsFull) {
    // Played as the menu, so that reaching "1-ASIL BOLUM" is a real change of scene.
    play(levelScene(), "0-MENU");
    loader().OpenLevel("5");
    // Checked before any frame runs: the name is stored by the call itself, not when the load
    // finishes.
    EXPECT_EQ(loadingLevel(), "5");
    expectScreenUntilActivated("1-ASIL BOLUM");
    EXPECT_TRUE(engine.find("In 1-ASIL BOLUM"));
}

TEST_F(LevelLoaderTest, LevelNamesChooseTheirScene) {
    struct Case {
        const char* level;
        const char* scene;
    } cases[] = {{"FunMap7", "MEGA UPDATE"}, {"12", "1-ASIL BOLUM"}, {"FreeMap3", "1-ASIL BOLUM"},
                 {"funmap2", "1-ASIL BOLUM"}, {"MyFunMap", "MEGA UPDATE"}, {"", "1-ASIL BOLUM"}};
    // "FunMap" counts anywhere in the name, so "MyFunMap" opens MEGA UPDATE, but its case matters,
    // so "funmap2" does not. Any other name here, the empty one included, falls to "1-ASIL BOLUM".
    for (const Case& c : cases) {
        // No frame runs between the cases, so no load can activate and the same loader serves them
        // all; each call replaces the operation of the one before.
        loader().OpenLevel(c.level);
        EXPECT_EQ(loader().sceneLoadingOperation->sceneName(), c.scene) << c.level;
        EXPECT_EQ(loadingLevel(), c.level);
    }
}

TEST_F(LevelLoaderTest, GoToMainMenuFillsTheBarAndActivatesTheMenuWhileTheGameIsPaused) {
    engine.store().setString("LoadingLevel", "4");
    platform::AudioListener::setVolume(0.6f);
    // Pause stops the clock and silences the sound. The bar must still fill at time scale 0, so
    // its progress cannot depend on game time.
    loader().Pause();
    EXPECT_EQ(loader().GetMainMenuScene(), "0-MENU");
    loader().GoToMainMenu();
    expectScreenUntilActivated("0-MENU");
    EXPECT_EQ(platform::Time::timeScale(), 0.f);
    EXPECT_EQ(platform::AudioListener::volume(), 0.f);
    // Going to the menu leaves the stored level alone, unlike OpenLevel, which overwrites it.
    EXPECT_EQ(loadingLevel(), "4");
}

TEST_F(LevelLoaderTest, PauseResumeMuteAndUnmuteKeepTheVolumeToRestore) {
    struct Case {
        const char* name;
        std::vector<void (LevelLoader::*)()> steps;
        float volume;
        float timeScale;
    } cases[] = {
        {"pause", {&LevelLoader::Pause}, 0.f, 0.f},
        {"pause resume", {&LevelLoader::Pause, &LevelLoader::Resume}, 0.6f, 1.f},
        {"mute pause resume", {&LevelLoader::Mute, &LevelLoader::Pause, &LevelLoader::Resume}, 0.f, 1.f},
        {"mute unmute pause resume", {&LevelLoader::Mute, &LevelLoader::Unmute, &LevelLoader::Pause, &LevelLoader::Resume}, 1.f, 1.f},
        {"pause unmute", {&LevelLoader::Pause, &LevelLoader::Unmute}, 1.f, 0.f},
        {"resume first: the volume the level came in with", {&LevelLoader::Resume}, 0.6f, 1.f},
    };
    // Pause saves the volume in force and Resume gives it back. After Mute the saved value is 0,
    // so "mute pause resume" ends silent. Unmute sets full volume rather than the earlier 0.6, and
    // it leaves the clock stopped when the game is paused.
    for (const Case& c : cases) {
        // Set before the scene is played, because a Resume without a Pause must give back the
        // volume the level came in with.
        platform::AudioListener::setVolume(0.6f);
        play(levelScene());
        for (auto step : c.steps) (loader().*step)();
        EXPECT_FLOAT_EQ(platform::AudioListener::volume(), c.volume) << c.name;
        EXPECT_EQ(platform::Time::timeScale(), c.timeScale) << c.name;
    }
}

TEST_F(LevelLoaderTest, PauseAsksForThePanelInterstitialAndTheServiceButtonsReachTheHost) {
    loader().Pause();
    loader().ShowYuanSheng();
    loader().KeFu();
    loader().YinSi();
    // The whole list is compared in order, so an additional call, from a button or from the start
    // of the level, fails the test just as a missing one does.
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"OnPanelCha", "ChaPing", "KeFu", "YinSi"}));
}

TEST_F(LevelLoaderTest, RestartRunsTheGameAgainAndReopensTheStoredLevel) {
    engine.store().setString("LoadingLevel", "FunMap3");
    // Mute before Pause makes 0 the volume that Pause saves. Restart must still end at 1, so it
    // does not simply restore the saved volume as Resume does.
    loader().Mute();
    loader().Pause();
    loader().Restart();
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_EQ(platform::AudioListener::volume(), 1.f);
    expectScreenUntilActivated("MEGA UPDATE");
    EXPECT_EQ(loadingLevel(), "FunMap3");
}

TEST_F(LevelLoaderTest, NextLevelOpensTheFollowingLevelOnlyWhenItIsOpen) {
    struct Case {
        const char* stored;
        std::vector<std::string> open;  ///< the player's open levels
        const char* opened;             ///< level the loader opens, "" for nothing
    } cases[] = {{"70", {"1", "FunMap1"}, "FunMap1"}, {"70", {"1", "70"}, ""}, {"3", {"4"}, "4"},
                 {"3", {"5"}, ""}, {"FunMap20", {"FunMap20"}, ""}, {"bogus", {"1", "2"}, ""}, {"", {"1"}, ""}};
    // The order of levels runs from "70" on to "FunMap1" and ends at "FunMap20". Only the direct
    // successor counts: from "3" with just "5" open nothing opens, as the loader does not skip
    // ahead to the next open level.
    for (const Case& c : cases) {
        // A fresh scene for each case drops the operation and the visible loading screen that an
        // earlier case left behind, which the checks for "nothing opened" rely on.
        play(levelScene());
        engine.store().setString("LoadingLevel", c.stored);
        Database::Instance().Levels(c.open);
        loader().NextLevel();
        if (*c.opened) {
            EXPECT_EQ(loadingLevel(), c.opened) << c.stored;
            ASSERT_TRUE(loader().sceneLoadingOperation) << c.stored;
            EXPECT_TRUE(active("Canvas/Loading")) << c.stored;
        } else {
            EXPECT_EQ(loadingLevel(), c.stored);
            EXPECT_FALSE(loader().sceneLoadingOperation) << c.stored;
            EXPECT_FALSE(active("Canvas/Loading")) << c.stored;
        }
    }
}

TEST_F(LevelLoaderTest, SetQualityStoresAndAppliesTheLevel) {
    loader().SetQuality(5);
    EXPECT_EQ(Database::Instance().QualityLevel(), 5);
    EXPECT_EQ(platform::qualitySettings().level(), 5);
}

TEST_F(LevelLoaderTest, TheContinueVideoRunsTheLevelAgainOnlyOnceWatched) {
    auto& sps = *engine.findObjectOfType<StartPointScript>();
    sps.life = 0;  // lost
    platform::AudioListener::setVolume(0.8f);
    loader().Pause();
    loader().ResumeGameVideo(engine.findPath("Canvas/Lose"));
    // The fixture's host reports no video by itself, so the level stays lost until hostMessage()
    // below delivers the report.
    EXPECT_EQ(host->calls().back(), "GameVideo");
    engine.runFrames(30);
    EXPECT_EQ(platform::Time::timeScale(), 0.f) << "nothing before the host reports";
    EXPECT_TRUE(active("Canvas/Lose"));
    EXPECT_EQ(sps.life, 0);

    hostMessage("GameVideoCallBack");
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.8f);
    EXPECT_EQ(sps.life, sps.lifemax);
    // The scene sets 3 lives; the maximum is that number times the database's life rate, and the
    // video fills life up to it.
    EXPECT_EQ(sps.lifemax, 3 * Database::Instance().LifeRate());
    EXPECT_FALSE(active("Canvas/Lose"));
}

// The continue video gives back the volume the level was played at and, where the time is up, the
// extra time as well: a level whose time ran out must have a running limit again.
TEST_F(LevelLoaderTest, TheContinueVideoRestoresTheVolumeAndTimeWhereTheTimeIsUp) {
    struct Case {
        const char* name;
        float volume;       ///< in force when the level starts
        bool crash;         ///< lost by a collision (else by the time running out)
        float waitOnPanel;  ///< s on the lose panel before the video is reported
        bool extraTime;     ///< the video also gave 30 s
    } cases[] = {
        {"crash", 0.7f, true, 1.f, false},
        {"crash in a level started muted", 0.f, true, 1.f, false},
        {"time up", 0.7f, false, 1.f, true},
        {"crash, then the time ran out on the panel", 0.7f, true, 8.f, true},
    };
    for (const Case& c : cases) {
        platform::AudioListener::setVolume(c.volume);
        Json scene = levelScene();
        // Replaces the whole field object of StartPointScript. One life makes a single collision a
        // loss, and the limit of 5 s is short enough to run out within the test.
        scene[2]["components"][0]["fields"] = {{"SpawnBus", false}, {"life", 1}, {"time", 5}};
        play(scene);
        auto& sps = *engine.findObjectOfType<StartPointScript>();
        // 2.5 s is inside the limit of 5 s, so the loss comes from the collision; 5.5 s is past
        // it, so the time itself runs out.
        engine.runSeconds(c.crash ? 2.5f : 5.5f);
        if (c.crash) sps.collide();
        ASSERT_TRUE(logs.has("kaybettin")) << c.name;
        engine.runSeconds(c.waitOnPanel);
        // The clock runs on while the panel is up. A crash at 2.5 s with 1 s of waiting is
        // reported at 3.5 s, inside the limit, and gains nothing; with 8 s of waiting it is
        // reported at 10.5 s, past the limit, and gains 30 s.
        const float ending = sps.endingTime;
        loader().ResumeGameVideo(engine.findPath("Canvas/Lose"));
        hostMessage("GameVideoCallBack");
        EXPECT_FLOAT_EQ(platform::AudioListener::volume(), c.volume) << c.name;
        EXPECT_EQ(sps.life, 1) << c.name;
        EXPECT_FLOAT_EQ(sps.endingTime, ending + (c.extraTime ? 30.f : 0.f)) << c.name;
        const size_t losses = logs.count("kaybettin");
        // Long enough to pass the limit in each case. After "time up" the report comes at about
        // 6.5 s and the limit moves from 5 to 35 s, so 30.5 s more reaches 37 s. After a short
        // crash 3.5 s plus 5 s passes the old limit.
        engine.runSeconds(c.extraTime ? 30.5f : 5.f);
        EXPECT_EQ(logs.count("kaybettin"), losses + 1) << c.name << ": the level times out again";
        // The next case asserts that a loss was logged, which must not be met by a line from this
        // one.
        logs.clear();
    }
}

TEST_F(LevelLoaderTest, AContinueVideoReportedAfterTheLevelIsGoneChangesNothing) {
    loader().ResumeGameVideo(engine.findPath("Canvas/Lose"));
    loader().GoToMainMenu();
    ASSERT_TRUE(runUntilScene("0-MENU"));
    // The stopped clock is the marker: a report that still acted on the level would set the time
    // scale back to 1, as it does in the tests above.
    platform::Time::setTimeScale(0.f);
    hostMessage("GameVideoCallBack");
    EXPECT_EQ(platform::Time::timeScale(), 0.f);
}

}  // namespace
