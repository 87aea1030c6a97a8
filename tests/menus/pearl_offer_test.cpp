// The lose panel's pearl offers: continue for 1 pearl, skip for 8.
#include <gtest/gtest.h>

#include "data/Database.h"
#include "menus/LevelResumer.h"
#include "menus/LevelSkipper.h"
#include "mission/StartPointScript.h"
#include "menu_fixture.h"

namespace {

using menutest::comp;
using menutest::Json;
using menutest::node;

// Plays a level whose lose panel carries both offers and presses them with chosen pearl balances.
// The prices are pinned from both sides: exactly enough leaves zero, one too few changes nothing
// but the notice. Both offers act on the running mission, so the scene can also be built without
// one to show that pearls are not taken then.
class PearlOfferTest : public menutest::MenuFixture {
protected:
    void playLevel(bool withMission = true) {
        // Stored before the scene plays, so level 3 is the current one and a skip should open
        // level 4.
        engine.store().setString("LoadingLevel", "3");
        Json objects = Json::array({node("Lose", Json::array(),
                                         Json::array({node("Continue", Json::array({comp("LevelResumer", {{"nomoney", "Lose/NoPearls"}})})),
                                                      node("Skip", Json::array({comp("LevelSkipper", {{"nomoney", "Lose/NoPearls"}})})),
                                                      node("NoPearls", Json::array(), Json::array(), false)})),
                                    node("Win", Json::array(), Json::array(), false)});
        // Without this object the offers have no mission to continue or to win.
        if (withMission)
            objects.push_back(node("StartPoint", Json::array({comp("StartPointScript", {{"SpawnBus", false}, {"life", 3},
                                                                                       {"loseScreen", "Lose"}, {"winScreen", "Win"}})})));
        play(objects);
    }
    StartPointScript& mission() { return get<StartPointScript>("StartPoint"); }
};

// Lives return to the 3 set in the scene, not just to 1, and the lose panel closes.
TEST_F(PearlOfferTest, ExactlyEnoughPearlsContinueWithFullLivesAndLeaveNone) {
    playLevel();
    Database::Instance().Pearl(1);
    mission().life = 0;
    get<LevelResumer>("Lose/Continue").Click();
    EXPECT_EQ(Database::Instance().Pearl(), 0);
    EXPECT_EQ(mission().life, 3);
    EXPECT_FALSE(activeSelf("Lose"));
    EXPECT_FALSE(activeSelf("Lose/NoPearls"));
}

// Gold stays at the starting 2000, which tells a skipped level from one won by playing.
TEST_F(PearlOfferTest, ExactlyEnoughPearlsSkipTheLevelAsWonWithoutPayAndOpenTheNext) {
    playLevel();
    Database& db = Database::Instance();
    db.Pearl(8);
    db.addLevel("3");
    get<LevelSkipper>("Lose/Skip").Click();
    EXPECT_EQ(db.Pearl(), 0);
    EXPECT_EQ(db.Gold(), 2000);
    EXPECT_TRUE(db.CheckLevel("4"));
    EXPECT_TRUE(activeSelf("Win"));
}

TEST_F(PearlOfferTest, TooFewPearlsShowTheNoticeAndChangeNothing) {
    playLevel();
    Database& db = Database::Instance();
    // One short of the skip price. The level must stay closed as well as the balance untouched.
    db.Pearl(7);
    mission().life = 0;
    get<LevelSkipper>("Lose/Skip").Click();
    EXPECT_TRUE(activeSelf("Lose/NoPearls"));
    EXPECT_EQ(db.Pearl(), 7);
    EXPECT_FALSE(db.CheckLevel("4"));
    // Zero is one short of the continue price; lives stay at 0 and the panel stays open.
    db.Pearl(0);
    get<LevelResumer>("Lose/Continue").Click();
    EXPECT_EQ(mission().life, 0);
    EXPECT_TRUE(activeSelf("Lose"));
}

TEST_F(PearlOfferTest, WithNoLevelRunningNoPearlsAreTaken) {
    playLevel(false);
    // 10 covers both prices, 1 + 8 = 9, so a refusal here can only come from the absent mission.
    Database::Instance().Pearl(10);
    get<LevelResumer>("Lose/Continue").Click();
    get<LevelSkipper>("Lose/Skip").Click();
    EXPECT_EQ(Database::Instance().Pearl(), 10);
    EXPECT_TRUE(logs.contains("no level is running; no pearls taken"));
}

}  // namespace
