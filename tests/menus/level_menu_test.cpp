// The level menu: pages, locks that follow the open levels, the free-roam offer, and level buttons
// that name levels the catalogue does not have.
#include <gtest/gtest.h>

#include "data/Database.h"
#include "menus/FunMapSeller.h"
#include "menus/LevelLoader.h"
#include "menus/LevelLock.h"
#include "menus/LevelMenuController.h"
#include "menu_fixture.h"

namespace {

using menutest::comp;
using menutest::Json;
using menutest::node;

// The button's press is wired by scene path to LevelLock::Click on the same node, and the lock
// picture is its child "Image". Both paths are spelled out under Levels/Pages/P1, so a button made
// here works only as a child of that page.
Json levelButton(const std::string& level) {
    return node(level, Json::array({comp("RectTransform"), comp("Image"), comp("Button", {{"onClick", {{{"target", "Levels/Pages/P1/" + level}, {"component", "LevelLock"}, {"method", "Click"}}}}}),
                                    comp("LevelLock", {{"level", level}, {"theLock", "Levels/Pages/P1/" + level + "/Image"}})}),
                Json::array({node("Image"), node("Label")}));
}

/// A level menu with buttons for "1", "2" and "FunMap1" as entries 0, 1 and 70 of levelButtons
/// (entries in between left empty), three mission pages and a free-mode page.
Json levelMenu() {
    // Entry i stands for row i + 1 of the catalogue. The numbered levels "1" to "70" fill entries
    // 0 to 69, which puts "FunMap1" at entry 70 and makes 71 entries the shortest list that
    // reaches it.
    Json buttons = Json::array();
    for (int i = 0; i < 71; ++i) buttons.push_back(nullptr);
    buttons[0] = "Levels/Pages/P1/1";
    buttons[1] = "Levels/Pages/P1/2";
    buttons[70] = "Levels/Pages/P1/FunMap1";
    Json pages = Json::array({node("P1", Json::array(), Json::array({levelButton("1"), levelButton("2"), levelButton("FunMap1")})),
                              node("P2", Json::array(), Json::array(), false), node("P3", Json::array(), Json::array(), false), node("Free", Json::array(), Json::array(), false)});
    // Flow, with the LevelLoader, must stay the first element: one test erases element 0 to get a
    // menu without a loader.
    return Json::array({
        node("Flow", Json::array({comp("LevelLoader")})),
        node("Levels",
             Json::array({comp("LevelMenuController", {{"missions", "Levels/Pages/P1"},
                                                        {"missions2", "Levels/Pages/P2"},
                                                        {"missions3", "Levels/Pages/P3"},
                                                        {"freemode", "Levels/Pages/Free"},
                                                        {"levelButtons", buttons}})}),
             Json::array({node("Pages", Json::array(), pages)})),
    });
}

class LevelMenuTest : public menutest::MenuFixture {
protected:
    LevelMenuController& menu() { return get<LevelMenuController>("Levels"); }
    // Reads the lock picture's own active flag, which is what the player sees, not the `locked`
    // field of LevelLock.
    bool locked(const std::string& level) { return activeSelf("Levels/Pages/P1/" + level + "/Image"); }
};

TEST_F(LevelMenuTest, AFreshInstallLocksEveryLevelButFunMap1AndALevelWonOpensWithinASecond) {
    play(levelMenu(), "0-MENU");
    EXPECT_TRUE(locked("1"));
    EXPECT_TRUE(locked("2"));
    EXPECT_FALSE(locked("FunMap1"));
    EXPECT_TRUE(get<LevelLock>("Levels/Pages/P1/1").locked);

    // A locked button ignores the press.
    EXPECT_TRUE(platform::tap(at("Levels/Pages/P1/1")));
    // OpenLevel stores the level name at once, so an empty name shows that the press never reached
    // the loader.
    EXPECT_EQ(loadingLevel(), "");

    // Level 1 opens while the page is up: the lock goes within a second, without CheckLevels.
    Database::Instance().addLevel("1");
    // The button learns of the new level by looking again from time to time, not at the moment
    // addLevel is called: after 0.5 s the picture is still up, and after 1.1 s in all it is gone.
    engine.runSeconds(0.5f);
    EXPECT_TRUE(locked("1"));
    engine.runSeconds(0.6f);
    EXPECT_FALSE(locked("1"));
    EXPECT_TRUE(locked("2"));

    EXPECT_TRUE(platform::tap(at("Levels/Pages/P1/1")));
    EXPECT_EQ(loadingLevel(), "1");
    EXPECT_EQ(engine.findObjectOfType<LevelLoader>()->sceneLoadingOperation->sceneName(), "1-ASIL BOLUM");
}

TEST_F(LevelMenuTest, CheckLevelsMarksTheImageOfEachListedButtonByItsLevel) {
    play(levelMenu(), "0-MENU");
    Database::Instance().addLevel("2");
    // No frame runs between addLevel and the checks, so a change of the pictures can only come
    // from this call and not from the buttons' own periodic look.
    menu().CheckLevels();
    EXPECT_TRUE(locked("1"));
    EXPECT_FALSE(locked("2"));
    EXPECT_FALSE(locked("FunMap1"));
}

TEST_F(LevelMenuTest, PagesSwitchAndTheSecondAndThirdLeaveTheFreeModePageAsItIs) {
    play(levelMenu(), "0-MENU");
    auto pages = [&] {
        // One digit for each page in the order P1, P2, P3, Free, where 1 means active; "0101" is
        // the second mission page with the free-mode page still up.
        std::string s;
        for (const char* p : {"P1", "P2", "P3", "Free"}) s += activeSelf(std::string("Levels/Pages/") + p) ? '1' : '0';
        return s;
    };
    // Free mode is shown first so that its page is up when the second and third pages are chosen.
    // Those two leave it up, while ShowMissions closes it along with the others.
    menu().ShowFreemode();
    EXPECT_EQ(pages(), "0001");
    menu().ShowMissions2();
    EXPECT_EQ(pages(), "0101");
    menu().ShowMissions3();
    EXPECT_EQ(pages(), "0011");
    menu().ShowMissions();
    EXPECT_EQ(pages(), "1000");
}

TEST_F(LevelMenuTest, AClickWithoutALevelLoaderLogsAndDoesNothing) {
    Json scene = levelMenu();
    // Element 0 is Flow, the only node with a LevelLoader.
    scene.erase(0);
    play(scene, "0-MENU");
    // FunMap1 is used because it is open from the start. A locked button would ignore the click
    // before it ever looked for a loader, and the test would prove nothing about the missing one.
    LevelLock& lock = get<LevelLock>("Levels/Pages/P1/FunMap1");
    lock.Click();
    EXPECT_EQ(loadingLevel(), "");
    EXPECT_TRUE(logs.contains("no LevelLoader in the scene"));
}

TEST_F(LevelMenuTest, FreeMapPressesOutsideTheEmptyFreeMapTableChangeNothing) {
    play(levelMenu(), "0-MENU");
    menu().FreeMapClick(0);
    // Follows a refused choice, so there is no map to pay for and the balance must stay at the
    // 2000 it began with.
    menu().Buy();
    EXPECT_EQ(Database::Instance().Gold(), 2000);
    EXPECT_TRUE(logs.contains("free map 0 is not in the catalogue"));
}

TEST_F(LevelMenuTest, ButtonsAndDisplaysNamingWhatTheCatalogueLacksAreRefusedWhenTheSceneLoads) {
    // One entry more than the catalogue's 90 rows. Empty entries count towards the length, so the
    // list is refused although it names no button at all.
    Json tooMany = Json::array();
    for (int i = 0; i < 91; ++i) tooMany.push_back(nullptr);
    struct Case {
        Json component;
        const char* error;
    } cases[] = {
        {comp("LevelMenuController", {{"levelButtons", tooMany}}), "field \"levelButtons\": 91 entries, but Levels has 90 rows"},
        {comp("LevelMenuController", {{"FreeMapButtons", Json::array({nullptr})}}), "FreeMaps has 0 rows"},
        {comp("LevelLock", {{"level", "71"}}), "field \"level\": \"71\" is not a level of the catalogue"},
        {comp("IfHasLevel", {{"level", "funmap1"}}), "\"funmap1\" is not a level"},
        {comp("IfLevelIs", {{"level", ""}}), "\"\" is not a level"},
        {comp("IfCarIs", {{"car", "Subaru"}}), "field \"car\": \"Subaru\" is not a bus of the catalogue"},
    };
    // The numbered levels stop at "70", names are compared with their case, and the empty string
    // is no level either. Each message must give the cause, the scene file and the object, so that
    // whoever edits a scene can find the faulty field.
    for (const Case& c : cases) {
        std::string error = refused(Json::array({node("Menu", Json::array({c.component}))}));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("menu-test.json"), std::string::npos) << error;
        EXPECT_NE(error.find("Menu"), std::string::npos) << error;
    }
}

class FunMapSellerTest : public menutest::MenuFixture {
protected:
    // The offer starts visible and the notice hidden, so each of the two outcomes of Buy changes
    // exactly one of them.
    void SetUp() override {
        play(Json::array({node("Offer", Json::array({comp("FunMapSeller", {{"nomoney", "Notice"}, {"price", 1500}})})),
                          node("Notice", Json::array(), Json::array(), false)}),
             "0-MENU");
    }
    FunMapSeller& seller() { return get<FunMapSeller>("Offer"); }
    // Keeps the order of the stored list, which the purchase test needs in order to see where new
    // maps are added.
    std::vector<std::string> openFunMaps() {
        std::vector<std::string> out;
        for (const auto& l : Database::Instance().Levels())
            if (l.find("FunMap") != std::string::npos) out.push_back(l);
        return out;
    }
};

TEST_F(FunMapSellerTest, APriceEqualToTheBalanceBuysEveryMapNotOpenYetAndLeavesNothing) {
    Database& db = Database::Instance();
    // The balance equals the price of 1500, the edge at which a purchase must still succeed.
    db.Gold(1500);
    db.addLevel("FunMap7");
    seller().Buy();
    EXPECT_EQ(db.Gold(), 0);
    auto maps = openFunMaps();
    // FunMap1 and FunMap7 are open beforehand and the other 18 are appended after them in order. A
    // total of 20 shows that neither was added twice.
    ASSERT_EQ(maps.size(), 20u);
    EXPECT_EQ(maps[0], "FunMap1");
    EXPECT_EQ(maps[1], "FunMap7") << "already open: kept in its place";
    EXPECT_EQ(maps[2], "FunMap2");
    // The offer covers the FunMap levels only; the numbered missions stay closed.
    EXPECT_FALSE(db.CheckLevel("1"));
    EXPECT_FALSE(activeSelf("Offer"));
    EXPECT_FALSE(activeSelf("Notice"));
}

TEST_F(FunMapSellerTest, ABalanceOneShortShowsTheNoticeAndChangesNothing) {
    Database& db = Database::Instance();
    db.Gold(1499);
    seller().Buy();
    EXPECT_EQ(db.Gold(), 1499);
    // Only FunMap1, open from the start, is there: a refused purchase opens nothing.
    EXPECT_EQ(openFunMaps().size(), 1u);
    EXPECT_TRUE(activeSelf("Notice"));
    EXPECT_TRUE(activeSelf("Offer"));
}

}  // namespace
