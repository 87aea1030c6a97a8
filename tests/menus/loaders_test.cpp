// The position loader (LoadingScript behind LevelEngine), the end-of-level buttons, the first-run
// screen, the application buttons and the first scene.
#include <gtest/gtest.h>

#include "menus/FirstScreenController.h"
#include "menus/GameOverMenuController.h"
#include "menus/LevelEngine.h"
#include "menus/LoadingScript.h"
#include "flow_fixture.h"

namespace {

using flowtest::comp;
using flowtest::Json;
using flowtest::node;

// The panel with the LoadingScript starts inactive, so the script has not started when a test
// begins, and the bar's 0.5 is there to show that starting empties it.
Json loaderScene() {
    return Json::array({
        node("GameOver", Json::array({comp("LevelEngine", {{"LoadingPanel", "Panel"}, {"loadingScript", "Panel"}}),
                                      comp("GameOverMenuController", {{"levelEngine", "GameOver"}})})),
        node("Panel",
             Json::array({comp("LoadingScript", {{"loadingBar", "Panel/Bar"}, {"percent", "Panel/Percent"}})}),
             Json::array({node("Bar", Json::array({comp("Image", {{"fillAmount", 0.5}})})), node("Percent", Json::array({comp("Text")}))}),
             false),
    });
}

class LoadersTest : public flowtest::FlowFixture {
protected:
    void SetUp() override { play(loaderScene(), "1-ASIL BOLUM"); }
    // The argument true includes inactive objects; without it the script on the hidden panel would
    // not be found.
    LoadingScript& script() { return *engine.findObjectOfType<LoadingScript>(true); }
    GameOverMenuController& gameOver() { return *engine.findObjectOfType<GameOverMenuController>(); }
    platform::Image& bar() { return *engine.findPath("Panel/Bar")->getComponent<platform::Image>(); }
};

TEST_F(LoadersTest, AFullBarWaitsSevenSecondsOfGameTimeAndNotAtAllWhileFrozen) {
    // Activating the panel and running a frame lets the script start and empty the bar before a
    // load is handed to it.
    engine.findPath("Panel")->setActive(true);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(bar().fillAmount, 0.f) << "emptied at start";
    // The configuration's tables give this loader no scene to open: hand it a load directly.
    script().sceneLoadingOperation = engine.loadSceneAsync("0-MENU");
    // Set before the next frame, or the scene could activate as soon as it was read, without
    // waiting for the bar.
    script().sceneLoadingOperation->allowSceneActivation = false;
    script().OnLoad = true;
    ASSERT_TRUE(runUntil([&] { return bar().fillAmount == 1.f; }));
    EXPECT_EQ(engine.findPath("Panel/Percent")->getComponent<platform::Text>()->text, "99");
    // runUntil returned as soon as the bar was full, so the seven seconds have hardly begun when
    // the clock stops. Twenty seconds of frames at time scale 0 must not use up any of them.
    platform::Time::setTimeScale(0.f);
    engine.runSeconds(20.f);
    EXPECT_EQ(sceneName(), "1-ASIL BOLUM") << "frozen: the wait does not run out";
    platform::Time::setTimeScale(1.f);
    // The two runs bracket the limit: 6.9 s is still short of 7 s, and 0.2 s more makes 7.1 s.
    engine.runSeconds(6.9f);
    EXPECT_EQ(sceneName(), "1-ASIL BOLUM") << "under 7 s full";
    engine.runSeconds(0.2f);
    EXPECT_EQ(sceneName(), "0-MENU");
}

TEST_F(LoadersTest, PositionsOutsideTheTablesOpenNothing) {
    // Scenes and FreeMaps have no rows in this configuration: every position is outside them.
    engine.store().setString("LoadingLevel", "2");
    script().LevelIndexSelect(1);
    script().FreeMapIndexSelect(1);
    EXPECT_FALSE(script().OnLoad);
    EXPECT_EQ(loadingLevel(), "2");
    EXPECT_TRUE(logs.has("Panel: no level at position 1 of the level and scene tables"));
    EXPECT_TRUE(logs.has("Panel: no free map at position 1 of the free-map tables"));

    auto& levelEngine = *engine.findObjectOfType<LevelEngine>();
    // Takes in both ends of the 90 level rows and the positions just beyond them. Even a position
    // that has a level opens nothing, since it has no scene row to go with it.
    for (int index : {0, 1, 90, 91, -1}) levelEngine.OpenLevel(index);
    levelEngine.OpenFreeMap(1);
    // The level engine has to check the position before it shows the panel, or the player would be
    // left on a loading screen that never ends.
    EXPECT_FALSE(engine.findPath("Panel")->activeSelf()) << "no panel over a load that never starts";
    EXPECT_FALSE(script().OnLoad);
}

TEST_F(LoadersTest, EndOfLevelButtonsAskTheLevelEngineForTheStoredLevelOrTheNextOne) {
    struct Case {
        const char* stored;
        void (GameOverMenuController::*button)();
        const char* logged;  ///< the position the level engine was asked for, "" for no call
    } cases[] = {
        {"3", &GameOverMenuController::NextLevel, "GameOver: no level at position 4 of the configuration's tables"},
        {"3", &GameOverMenuController::PlayAgain, "GameOver: no level at position 3 of the configuration's tables"},
        {"70", &GameOverMenuController::NextLevel, "GameOver: no level at position 71 of the configuration's tables"},
        {"FunMap20", &GameOverMenuController::NextLevel, ""},
        {"bogus", &GameOverMenuController::NextLevel, ""},
        {"bogus", &GameOverMenuController::PlayAgain, "PlayAgain: the stored level \"bogus\" is in neither table"},
    };
    // No load can start with these tables, so the position in the log line is what shows which
    // level was asked for: "3" gives 4 for the next level and 3 for playing again, and "70" gives
    // 71. "FunMap20" is the last level, so the next-level button makes no call at all.
    for (const Case& c : cases) {
        // A capture for each case keeps earlier lines out, which the check for an empty log
        // depends on.
        platform::LogCapture caseLogs;
        engine.store().setString("LoadingLevel", c.stored);
        (gameOver().*c.button)();
        if (*c.logged) EXPECT_TRUE(caseLogs.has(c.logged)) << c.stored << " expected: " << c.logged;
        else EXPECT_TRUE(caseLogs.lines().empty()) << c.stored;
    }
}

TEST_F(LoadersTest, MainMenuLoadsTheMenuSceneAtOnce) {
    gameOver().MainMenu();
    // One frame is enough: this button loads directly, with no loading panel and no seven-second
    // wait.
    engine.frame(1.f / 60.f);
    EXPECT_EQ(sceneName(), "0-MENU");
}

TEST_F(LoadersTest, FirstScreenCloseHidesItselfAndShowsTheMainCanvas) {
    // The main canvas starts disabled, so Close itself has to enable it.
    play(Json::array({node("Main", Json::array({comp("Canvas", {{"enabled", false}})})),
                      node("First", Json::array({comp("FirstScreenController", {{"mainCanvas", "Main"}})}))}),
         "0-MENU");
    engine.find("First")->getComponent<FirstScreenController>()->Close();
    EXPECT_FALSE(engine.findPath("First")->activeSelf());
    EXPECT_TRUE(engine.find("Main")->getComponent<platform::Canvas>()->isShown());
}

TEST_F(LoadersTest, ApplicationButtonsQuitOpenAddressesAndLoadScenes) {
    play(Json::array({node("Kit", Json::array({comp("ApplicationKit")}))}), "0-MENU");
    platform::GameObject& kit = *engine.find("Kit");
    kit.sendMessage("OpenURL", "https://example.org/page");
    kit.sendMessage("OpenURL", "file:///etc/passwd");
    // The second address was not opened: the last one recorded is still the first.
    EXPECT_EQ(engine.app().lastOpenedURL(), "https://example.org/page");
    kit.sendMessage("LoadScene", "MEGA UPDATE");
    engine.frame(1.f / 60.f);
    EXPECT_EQ(sceneName(), "MEGA UPDATE");
    EXPECT_FALSE(engine.app().quitRequested());
    // LoadScene replaced the scene that held Kit, so the object is made anew and looked up again;
    // the earlier `kit` reference must not be used from here on.
    play(Json::array({node("Kit", Json::array({comp("ApplicationKit")}))}), "0-MENU");
    engine.find("Kit")->sendMessage("ExitApplication");
    EXPECT_TRUE(engine.app().quitRequested());
}

TEST_F(LoadersTest, TheFirstSceneWakesTheBridgeThenOpensPositionOne) {
    // The second round makes the host's BlackGameVideo call fail. The outcome must be the same, as
    // a failing host may not keep the game from reaching the menu.
    for (bool hostFails : {false, true}) {
        platform::DesktopHostConfig config;
        config.videoSeconds = -1;
        if (hostFails) config.failing = {"BlackGameVideo"};
        host->configure(config);
        play(Json::array({node("Load", Json::array({comp("Load")}))}), "Load");
        // play() has already run one frame, in which the Load component could start; this one lets
        // the scene it asked for become active.
        engine.frame(1.f / 60.f);
        EXPECT_EQ(host->calls().back(), "BlackGameVideo");
        EXPECT_EQ(sceneName(), "0-MENU") << "host fails: " << hostFails;
        EXPECT_TRUE(engine.find("AndroidObj")) << "the bridge's object outlives the first scene";
    }
}

}  // namespace
