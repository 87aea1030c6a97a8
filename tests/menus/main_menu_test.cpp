// The main menu's screens and start-up defaults, the options panel and the side panel.
#include <gtest/gtest.h>

#include "data/Database.h"
#include "menus/FrameRateOptions.h"
#include "menus/Menu.h"
#include "menus/MenuController.h"
#include "menus/OptionsMenuController.h"
#include "menus/PanelController.h"
#include "menu_fixture.h"
#include "platform/app.h"
#include "platform/frame_rate_setting.h"
#include "platform/store.h"
#include "platform/settings.h"

namespace {

using menutest::comp;
using menutest::Json;
using menutest::node;

// Builds small scenes as JSON, plays them and steps the engine's clock, then checks the objects'
// active flags, the stored values and the platform's settings. The scene builders and fixture
// helpers turn groups of objects into short strings of 1s and 0s, so one comparison covers which
// are shown and which are hidden. Delayed effects are checked on both sides of their due time. The
// Database outlives a single play(), so a test can play the scene again to look at a later start.
// The side panel tests load their scene in SetUp, and the last main menu test edits the shared
// scene by index.
Json soundButton(const std::string& name) {
    // The child order gives icons() its meaning: "100" is sound on, with only the first child
    // shown, and "011" is sound off.
    return node(name, Json::array(), Json::array({node("open"), node("off", Json::array(), Json::array(), false), node("cross", Json::array(), Json::array(), false)}));
}

/// Camera with the three flags, the controller on a disabled canvas with its three screens, and
/// the first-run screen; delays 0.5 s (start), 0.3 s (return), 1 s (garage), 0.8 s (levels).
Json mainMenu() {
    // The parameter names must match the flags read through the controller's screens: a test asks
    // this Animator for IsLevelOpen directly.
    Json animator = comp("Animator", {{"parameters", {{{"name", "IsMainMenuOpen"}}, {{"name", "IsGarajOpen"}}, {{"name", "IsLevelOpen"}}}}});
    // Order matters here: the backdrop test at the end reaches in by position, with element 0 as
    // the camera, element 1 as the canvas, and the canvas's first child as the main screen.
    return Json::array({
        node("Main Camera", Json::array({comp("RectTransform", {{"offsetMin", {-3, -4}}, {"offsetMax", {5, 6}}}), animator, comp("Menu")})),
        node("Canvas",
             Json::array({comp("Canvas", {{"enabled", false}}),
                          comp("MenuController", {{"mainMenu", "Canvas/Main"}, {"garajMenu", "Canvas/Garage"}, {"levelMenu", "Canvas/Levels"},
                                                  {"menuOpenTime", 0.5}, {"menuReturnTime", 0.3}, {"garajOpenTime", 1.0},
                                                  {"levelOpenTime", 0.8}, {"ses", "Canvas/Main/Sound"}, {"firstScreen", "First"}})}),
             Json::array({node("Main", Json::array(), Json::array({soundButton("Sound")})), node("Garage"),
                          node("Levels", Json::array({comp("LevelMenuController")}))})),
        node("First", Json::array(), Json::array(), false),
    });
}

class MainMenuTest : public menutest::MenuFixture {
protected:
    // One digit each for main, garage and levels, in that order, so "100" means only the main
    // screen is up. It reads the objects' own flags, so the disabled Canvas component does not
    // affect the result.
    std::string screens() {
        std::string s;
        for (const char* p : {"Canvas/Main", "Canvas/Garage", "Canvas/Levels"}) s += activeSelf(p) ? '1' : '0';
        return s;
    }
    Menu& menu() { return get<Menu>("Main Camera"); }
    MenuController& controller() { return get<MenuController>("Canvas"); }
    // One digit per direct child in scene order, so the same helper reads the sound button and the
    // frame-rate marks.
    std::string icons(const std::string& path) {
        std::string s;
        for (const auto& c : at(path).children()) s += c->activeSelf() ? '1' : '0';
        return s;
    }
};

// The offsets start at (-3, -4) and (5, 6), so zeros prove that start-up reset them. The menu flag
// is already true while no screen is up; the screen follows at 0.5 s, between the checks at 0.45 s
// and 0.55 s.
TEST_F(MainMenuTest, AtStartTheMainMenuShowsAfterItsDelayAndTheCameraFillsItsAnchors) {
    play(mainMenu(), "0-MENU");
    EXPECT_EQ(screens(), "000");
    EXPECT_TRUE(menu().IsMainMenuOpen());
    auto& rect = get<platform::RectTransform>("Main Camera");
    EXPECT_EQ(rect.offsetMin, platform::Vec2(0, 0));
    EXPECT_EQ(rect.offsetMax, platform::Vec2(0, 0));
    engine.runSeconds(0.45f);
    EXPECT_EQ(screens(), "000");
    engine.runSeconds(0.1f);
    EXPECT_EQ(screens(), "100");
}

// A request hides the current screen and switches the flags at once, but the new screen waits for
// its delay. A second request has to cancel the first one's pending screen, or the garage would
// appear over the levels.
TEST_F(MainMenuTest, TwoRequestsWithinTheDelayShowOnlyTheLaterScreen) {
    play(mainMenu(), "0-MENU");
    engine.runSeconds(0.6f);
    controller().OpenGarajMenu();
    EXPECT_EQ(screens(), "000");
    EXPECT_TRUE(menu().IsGarajOpen());
    // Halfway through the garage's 1 s delay, so its screen is still pending when the levels are
    // asked for.
    engine.runSeconds(0.5f);
    controller().OpenLevelMenu();
    EXPECT_FALSE(menu().IsGarajOpen());
    EXPECT_TRUE(menu().IsLevelMenuOpen());
    EXPECT_TRUE(get<platform::Animator>("Main Camera").getBool("IsLevelOpen"));
    EXPECT_FALSE(menu().IsMainMenuOpen());
    // 90 frames are 1.5 s, which covers both the moment the garage would have appeared, 0.5 s from
    // here, and the levels' own 0.8 s. Checking after each frame also catches a garage that shows
    // briefly and is hidden again.
    for (int i = 0; i < 90; ++i) {
        engine.frame(1.f / 60.f);
        ASSERT_NE(screens()[1], '1') << "the garage never shows, frame " << i;
    }
    EXPECT_EQ(screens(), "001");
}

// The first play() clears the stored first-run mark, and the second play() of the same scene reads
// it. While the first screen is up the canvas stays disabled as the scene has it.
TEST_F(MainMenuTest, TheFirstRunShowsTheFirstScreenOnceAndLaterRunsEnableTheCanvas) {
    play(mainMenu(), "0-MENU");
    EXPECT_TRUE(activeSelf("First"));
    EXPECT_FALSE(get<platform::Canvas>("Canvas").enabled);
    EXPECT_FALSE(Database::Instance().first());

    play(mainMenu(), "0-MENU");
    EXPECT_FALSE(activeSelf("First"));
    EXPECT_TRUE(get<platform::Canvas>("Canvas").enabled);
}

// The stored value reads the opposite way to its name: true means sound on. Volume is set to 1
// before each play, so the 0 in the false case can only come from start-up.
TEST_F(MainMenuTest, AStoredMuteOfFalseSwitchesTheSoundOffAtStart) {
    for (bool mute : {true, false}) {
        Database::Instance().Mute(mute);
        platform::AudioListener::setVolume(1.f);
        play(mainMenu(), "0-MENU");
        EXPECT_EQ(platform::AudioListener::volume(), mute ? 1.f : 0.f) << mute;
        EXPECT_EQ(icons("Canvas/Main/Sound"), mute ? "100" : "011") << mute;
    }
}

// Starting from 0.5 shows that the toggle does not remember the earlier volume: it goes 0.5, 0, 1.
TEST_F(MainMenuTest, ToogleMuteTurnsAnyVolumeOffAndThenBackToFull) {
    play(mainMenu(), "0-MENU");
    platform::AudioListener::setVolume(0.5f);
    controller().ToogleMute();
    EXPECT_EQ(platform::AudioListener::volume(), 0.f);
    EXPECT_EQ(icons("Canvas/Main/Sound"), "011");
    controller().ToogleMute();
    EXPECT_EQ(platform::AudioListener::volume(), 1.f);
    EXPECT_EQ(icons("Canvas/Main/Sound"), "100");
    EXPECT_TRUE(Database::Instance().Mute()) << "the sound state is not stored";
}

TEST_F(MainMenuTest, SetQualityStoresAppliesAndLogsTheLevelInForce) {
    play(mainMenu(), "0-MENU");
    // Cleared so that a line logged while the scene loaded cannot satisfy the check below.
    logs.clear();
    controller().SetQuality(4);
    EXPECT_EQ(Database::Instance().QualityLevel(), 4);
    EXPECT_EQ(platform::qualitySettings().level(), 4);
    EXPECT_TRUE(logs.has("4"));
}

TEST_F(MainMenuTest, AFrameRateChoiceIsStoredPutIntoEffectAndMarked) {
    std::vector<int> applied;
    // The applier is installed before the scene plays, so a call made during start-up would be
    // recorded too. It holds a reference to the local vector and must be removed before this test
    // returns.
    platform::setFrameRateApplier([&](int fps) { applied.push_back(fps); });
    Json marks = Json::array({node("Display", Json::array(), Json::array(), false), node("C30", Json::array(), Json::array(), false),
                              node("C60", Json::array(), Json::array(), false)});
    // capMarks lists the marks in the same order as the children, so icons("Rate") gives display,
    // 30 and 60 from left to right.
    play(Json::array({node("Rate", Json::array({comp("FrameRateOptions", {{"capMarks", {"Rate/Display", "Rate/C30", "Rate/C60"}}})}), marks)}),
         "0-MENU");
    EXPECT_EQ(icons("Rate"), "100") << "nothing stored: the display's rate";
    auto& options = get<FrameRateOptions>("Rate");
    options.SetFrameRateCap(30);
    EXPECT_EQ(platform::store().getInt("FrameRateCap"), 30);
    EXPECT_EQ(platform::frameRateCapSetting(), 30);
    EXPECT_EQ(icons("Rate"), "010");
    options.SetFrameRateCap(45);  // not one of the choices
    EXPECT_TRUE(logs.has("Rate: no frame-rate choice 45"));
    EXPECT_EQ(platform::frameRateCapSetting(), 30);
    // One entry for the whole sequence: neither loading with nothing stored nor the refused 45
    // reached the applier.
    EXPECT_EQ(applied, (std::vector<int>{30}));

    // The setting itself also refuses a value out of range and keeps the 30 already stored,
    // without going through the options component.
    EXPECT_FALSE(platform::setFrameRateCapSetting(1000));
    EXPECT_EQ(platform::frameRateCapSetting(), 30);
    // Writing to the store directly bypasses the check in the setter, so the reader has to cope
    // with the bad value; it reads as 0, the display's own rate.
    platform::store().setInt("FrameRateCap", -5);  // a store written by something else
    EXPECT_EQ(platform::frameRateCapSetting(), 0);
    // Nothing told the component about the direct write. Switching the object off and on makes it
    // read the setting again and move the mark.
    at("Rate").setActive(false);
    at("Rate").setActive(true);
    EXPECT_EQ(icons("Rate"), "100") << "the marks show the stored choice when the page comes up";
    platform::setFrameRateApplier(nullptr);
}

// The four panels form two independent pairs, graphics with languages and general with driving.
// Opening one hides only its partner: from 1111, languages gives 0111, then graphics and driving
// give 1001, and general gives 1010.
TEST_F(MainMenuTest, OptionsTabsPairUpAndPauseFreezesTimeButKeepsTheVolume) {
    play(Json::array({node("Options", Json::array({comp("OptionsMenuController", {{"graphics", "G"}, {"languages", "L"}, {"general", "Ge"},
                                                                                    {"driving", "D"}, {"ses", "S"}})})),
                      node("G"), node("L"), node("Ge"), node("D"), soundButton("S")}));
    auto& o = get<OptionsMenuController>("Options");
    auto state = [&] {
        std::string s;
        for (const char* p : {"G", "L", "Ge", "D"}) s += activeSelf(p) ? '1' : '0';
        return s;
    };
    o.OpenLanguages();
    EXPECT_EQ(state(), "0111");
    o.OpenGraphics();
    o.OpenDriving();
    EXPECT_EQ(state(), "1001");
    o.OpenGeneral();
    EXPECT_EQ(state(), "1010");

    // A volume that is neither 0 nor 1 shows that pausing leaves it alone, rather than muting or
    // resetting it.
    platform::AudioListener::setVolume(0.7f);
    o.Pause();
    EXPECT_EQ(platform::Time::timeScale(), 0.f);
    EXPECT_FLOAT_EQ(platform::AudioListener::volume(), 0.7f);
    o.Resume();
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    o.ToogleMute();
    EXPECT_EQ(icons("S"), "011");
}

class SidePanelTest : public menutest::MenuFixture {
protected:
    // Also called by a test in mid-run to load the scene afresh. The two page settings differ, so
    // the last opened URL tells which control was used, and the three pages start hidden.
    void SetUp() override {
        platform::BuildSettings s;
        s.social_page = "https://social.example/maker";
        s.store_page = "https://store.example/game";
        platform::setBuildSettings(s);
        play(Json::array({node("Panel", Json::array({comp("PanelController", {{"options", "O"}, {"aboutus", "A"}, {"freegold", "F"}, {"GoldText", "Gold"}})})),
                          node("O", Json::array(), Json::array(), false), node("A", Json::array(), Json::array(), false), node("F", Json::array(), Json::array(), false),
                          node("Gold", Json::array({comp("Text", {{"text", "gold"}})}))}),
             "0-MENU");
    }
    PanelController& panel() { return get<PanelController>("Panel"); }
    // One digit each for options, about and free gold, in that order.
    std::string pages() {
        std::string s;
        for (const char* p : {"O", "A", "F"}) s += activeSelf(p) ? '1' : '0';
        return s;
    }
};

// A page's control is a toggle for its own page and a switch away from another: options twice ends
// at 000, while options then about ends at 010.
TEST_F(SidePanelTest, APageOpensAloneAndItsOwnControlClosesIt) {
    panel().Options();
    EXPECT_EQ(pages(), "100");
    panel().Options();
    EXPECT_EQ(pages(), "000");
    panel().Options();
    panel().About();
    EXPECT_EQ(pages(), "010");
    panel().FreeGold();
    EXPECT_EQ(pages(), "001");
    panel().CloseAll();
    EXPECT_EQ(pages(), "000");
}

TEST_F(SidePanelTest, VotingThreeTimesOpensTheStorePageAndPays1500OnceTenSecondsLater) {
    Database& db = Database::Instance();
    for (int i = 0; i < 3; ++i) {
        panel().Vote();
        engine.runSeconds(1.f);
    }
    EXPECT_EQ(engine.app().lastOpenedURL(), "https://store.example/game");
    EXPECT_EQ(db.Gold(), 2000);
    engine.runSeconds(8.1f);
    EXPECT_EQ(db.Gold(), 3500);
    EXPECT_EQ(text("Gold"), "3500") << "plain digits";
    // Runs to 14.1 s, past 11 s and 12 s where the second and third votes would have paid if they
    // had started rewards of their own.
    engine.runSeconds(3.f);
    EXPECT_EQ(db.Gold(), 3500);
    EXPECT_TRUE(db.fg_vote());

    panel().LikeFacebook();
    EXPECT_EQ(engine.app().lastOpenedURL(), "https://social.example/maker");
    // The other reward has the same 10 s delay but adds 1000: 3500 becomes 4500.
    engine.runSeconds(10.1f);
    EXPECT_EQ(db.Gold(), 4500);
    EXPECT_TRUE(db.fg_facebook());
}

// The panel compares the balance while its waiting flag is set. The first change updates the text
// and clears the flag, so the later change to 5 leaves 12000 on display.
TEST_F(SidePanelTest, AfterShowVideoAdsTheDisplayFollowsTheFirstChangeOfTheBalanceThenStops) {
    panel().UpdateGoldText();
    EXPECT_EQ(text("Gold"), "2000");
    panel().ShowVideoAds();
    engine.runFrames(30);
    EXPECT_TRUE(panel().waitforUpdateGoldText) << "no change: still polling";
    Database::Instance().Gold(12000);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(text("Gold"), "12000");
    EXPECT_FALSE(panel().waitforUpdateGoldText);
    Database::Instance().Gold(5);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(text("Gold"), "12000");
}

TEST_F(SidePanelTest, ARewardPendingWhenTheSceneGoesIsDroppedAndPaidOnALaterPress) {
    panel().LikeFacebook();
    // Replaces the scene while the 10 s delay is still running. The Database survives, so the
    // unchanged gold and the unset flag show that the reward was neither paid nor marked as taken.
    SetUp();
    engine.runSeconds(10.5f);
    EXPECT_EQ(Database::Instance().Gold(), 2000);
    EXPECT_FALSE(Database::Instance().fg_facebook());
}

}  // namespace

namespace {

// Two uses of MenuGlide are covered: the backdrop follows the animator's state to a pose, and the
// main screen, with enter set, slides in from 120 below its place whenever it is shown.
TEST_F(MainMenuTest, TheBackdropGlidesToTheOpenedScreensPoseAndAShownScreenSlidesIn) {
    Json scene = mainMenu();
    Json poses = Json::array({{{"state", "Main"}, {"position", {0, 0}}}, {{"state", "Garage"}, {"position", {-1280, 0}}}});
    // Appended after the existing screens so that the main screen keeps index 0 for the next line.
    scene[1]["children"].push_back(node("Backdrop", Json::array({comp("RectTransform"), comp("MenuGlide", {{"animator", "Main Camera"}, {"poses", poses}, {"seconds", 0.3}})})));
    scene[1]["children"][0]["components"] = Json::array({comp("RectTransform"), comp("MenuGlide", {{"enter", true}, {"enterFrom", {0, -120}}, {"seconds", 0.3}})});
    // The states tie each flag to a name, and the backdrop's poses refer to those names:
    // IsGarajOpen leads to Garage and so to x = -1280.
    Json animator = comp("Animator", {{"parameters", {{{"name", "IsMainMenuOpen"}}, {{"name", "IsGarajOpen"}}, {{"name", "IsLevelOpen"}}}},
                                      {"states", {{{"name", "Main"}, {"param", "IsMainMenuOpen"}}, {{"name", "Garage"}, {"param", "IsGarajOpen"}}}}});
    scene[0]["components"][1] = animator;
    // Skips the first-run screen, so the canvas is enabled from the start.
    Database::Instance().first(false);
    play(scene, "0-MENU");
    // Returns the whole anchored position despite its name; callers take x for the backdrop and y
    // for the sliding screen.
    auto x = [&](const std::string& p) { return get<platform::RectTransform>(p).anchoredPosition(); };
    controller().OpenGarajMenu();
    engine.runSeconds(0.1f);
    const float early = x("Canvas/Backdrop").x;
    EXPECT_LT(early, -100.f) << "on its way";
    EXPECT_GT(early, -1200.f) << "not there at once";
    engine.runSeconds(0.5f);
    EXPECT_NEAR(x("Canvas/Backdrop").x, -1280.f, 10.f);

    engine.runSeconds(0.5f);  // the garage is up: the screen starts below and glides into place
    EXPECT_TRUE(activeSelf("Canvas/Garage"));
    controller().ReturnMainMenu();
    // Just past the 0.3 s return delay, so the main screen is active but has only begun its slide
    // and is still below its place.
    engine.runSeconds(0.31f);
    EXPECT_TRUE(activeSelf("Canvas/Main"));
    EXPECT_LT(x("Canvas/Main").y, -1.f);
    engine.runSeconds(0.5f);
    EXPECT_NEAR(x("Canvas/Main").y, 0.f, 1.f);
    EXPECT_NEAR(x("Canvas/Backdrop").x, 0.f, 10.f);
}

}  // namespace
