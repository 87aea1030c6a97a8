// The gift panel: filling the bar by taps against the drain, opening the box and the reward, the
// automatic opening after counted play, the garage's gift entry, and the one-time gold gift.
#include <string>

#include "garage/Marketing.h"
#include "platform/random.h"
#include "platform/time.h"
#include "publisher/AdManager.h"
#include "rewards/GiftManager.h"
#include "rewards/WarningGift.h"
#include "rewards_fixture.h"

namespace rewardtest {
namespace {

// The tap button calls the manager, while the close button simply deactivates the panel without
// going through it. The panel starts inactive, so a test that finds it shown knows that something
// opened it.
Json giftScene() {
    const Json tap = {{"onClick", Json::array({{{"target", "Gift"}, {"component", "GiftManager"}, {"method", "OnClickProgressBar"}}})}};
    const Json close = {{"onClick", Json::array({{{"target", "Gift/GiftPanel"}, {"activate", false}}})}};
    return Json::array({node("Gift",
                             Json::array({comp("GiftManager", {{"GiftPanel", "Gift/GiftPanel"},
                                                               {"Close_btn", "Gift/GiftPanel/Close"},
                                                               {"OnClickBtn", "Gift/GiftPanel/Tap"},
                                                               {"progressBar", "Gift/GiftPanel/Bar"},
                                                               {"BoxAni", "Gift/GiftPanel/Box"},
                                                               {"RewardCoin", "Gift/GiftPanel/Reward"}})}),
                             Json::array({node("GiftPanel", Json::array(),
                                               Json::array({node("Box", Json::array({comp("Animator", {{"parameters", Json::array({{{"name", "Open"}}})}})})),
                                                            node("Bar", Json::array({comp("ProgressBar", {{"animationTime", 0}})})),
                                                            node("Tap", Json::array({comp("Button", tap)})),
                                                            node("Reward", Json::array(), Json::array({node("Amount", Json::array({comp("Text")}))})),
                                                            node("Close", Json::array({comp("Button", close)}))}),
                                               false)}))});
}

class GiftPanelTest : public RewardsFixture {
protected:
    void SetUp() override {
        // Seeding before the scene loads makes the random tap steps the same on each run, so a
        // failure can be repeated.
        platform::rng().seed(7);
        ASSERT_TRUE(play(giftScene()));
        gift = GiftManager::instance.get();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(gift, nullptr);
    }
    float bar() { return get<platform::ProgressBar>("Gift/GiftPanel/Bar").value; }
    void tap() { EXPECT_TRUE(platform::tap(at("Gift/GiftPanel/Tap"))); }
    bool boxOpen() { return get<platform::Animator>("Gift/GiftPanel/Box").getBool("Open"); }

    GiftManager* gift = nullptr;
};

TEST_F(GiftPanelTest, AFirstTapRaisesTheBarATenthAtMostAndTheDrainEmptiesItInAboutASecond) {
    for (int round = 0; round < 20; ++round) {  // twenty draws of the step
        // Starts each round with an empty bar, so the tap below is again a first tap and its step
        // can be read directly from the bar.
        gift->InitGiftPanel();
        tap();
        EXPECT_GE(bar(), 0.05f);
        EXPECT_LE(bar(), 0.1f);
        EXPECT_TRUE(gift->isBackRuning);
        // Must be long enough for the largest step, 0.1, to drain completely; the flag then shows
        // that the drain has stopped by itself.
        seconds(1.25);
        EXPECT_EQ(bar(), 0.f);
        EXPECT_FALSE(gift->isBackRuning);
    }
}

TEST_F(GiftPanelTest, FastTapsFillTheBarWhereTheDrainStopsAndATapAtNinetyPercentOpensTheBox) {
    // With a rate of 5, a payment that applied it would be 400 pearls instead of 80.
    db().PearlRate(5);
    const int pearls = db().Pearl();
    gift->InitGiftPanel();
    EXPECT_TRUE(shown("Gift/GiftPanel"));
    // Stops at 0.85 rather than at 0.8, which leaves room for one last drain step without falling
    // below the level where draining stops. The frames between taps let the drain work against
    // them.
    while (bar() < 0.85f) {
        tap();
        frames(3);  // twenty taps a second
    }
    seconds(0.25);  // a drain step that was already waiting still comes off
    // Taken after the pending step has come off, so that the comparison two seconds later must be
    // exact.
    const float reached = bar();
    EXPECT_GE(reached, 0.8f);
    seconds(2);
    EXPECT_EQ(bar(), reached) << "no drain from 0.8 up";
    EXPECT_FALSE(gift->isBackRuning);
    while (bar() < 0.9f) tap();
    EXPECT_FALSE(boxOpen()) << "the tap that reaches 0.9 does not open the box";
    // The box opens on a tap that finds the bar already at 0.9 or more, so one more tap is needed
    // after the bar gets there.
    tap();
    EXPECT_TRUE(boxOpen());
    EXPECT_FALSE(shown("Gift/GiftPanel/Bar"));
    EXPECT_FALSE(shown("Gift/GiftPanel/Tap"));
    // This wait and the 0.2 s below bracket the one-second delay: unpaid at 0.9 s, paid at 1.1 s.
    // The close button appears within the same span.
    seconds(0.9);
    EXPECT_EQ(db().Pearl(), pearls) << "paid a second after the box opens";
    EXPECT_FALSE(shown("Gift/GiftPanel/Close"));
    seconds(0.2);
    EXPECT_EQ(db().Pearl(), pearls + 80) << "80 pearls whatever the pearl rate";
    EXPECT_EQ(get<platform::Text>("Gift/GiftPanel/Reward/Amount").text, "+80");
    EXPECT_TRUE(shown("Gift/GiftPanel/Reward"));
    EXPECT_TRUE(platform::tap(at("Gift/GiftPanel/Close")));
    EXPECT_FALSE(shown("Gift/GiftPanel"));

    // The previous opening left the bar and tap button hidden and the reward shown, so opening
    // again has to undo each of these.
    gift->InitGiftPanel();  // opened again: back to filling with an empty bar
    EXPECT_EQ(bar(), 0.f);
    EXPECT_FALSE(boxOpen());
    EXPECT_TRUE(shown("Gift/GiftPanel/Tap"));
    EXPECT_FALSE(shown("Gift/GiftPanel/Reward"));
    EXPECT_FALSE(shown("Gift/GiftPanel/Close"));
}

TEST_F(GiftPanelTest, AWatchedVideoFillsTheBarAndOpensTheBox) {
    gift->InitGiftPanel();
    // The call fills the bar and opens the box even though it is passed false. The overload
    // without an argument reads the stored value back, which is why it is still false below.
    gift->isPlayVideoOver(false);
    EXPECT_EQ(bar(), 1.f);
    EXPECT_TRUE(boxOpen());
    EXPECT_FALSE(gift->isPlayVideoOver());
}

struct AutoOpening {
    const char* what;
    bool shielded;
    double pausedSeconds;  ///< spent at time scale 0 after the 20-second mark
};

class GiftAutoOpeningTest : public GiftPanelTest, public ::testing::WithParamInterface<AutoOpening> {};

TEST_P(GiftAutoOpeningTest, ThePanelOpensOnceAfter180CountedSecondsFromThe20SecondMarkUnlessShielded) {
    const AutoOpening& c = GetParam();
    // Set in each case, the unshielded ones too, so the result does not depend on what an earlier
    // test left there.
    AdManager::instance().ShieldAddress = c.shielded;
    // Advances by the engine's own clock in steps of 0.1 s, so it overshoots a target by about one
    // step at most.
    auto playUntil = [&](double gameSeconds) {
        while (engine.clock().time < gameSeconds) engine.frame(0.1f);
    };
    playUntil(20 + 90);
    platform::Time::setTimeScale(0);
    // The pause falls after 90 counted seconds. If it counted too, 90 + 120 = 210 would already be
    // past 180 and the panel would be open at the next check.
    seconds(c.pausedSeconds, 0.1f);
    platform::Time::setTimeScale(1);
    // The checks at 199.5 and 200.5 lie half a second on either side of the opening time, which is
    // wider than a frame, so the step size cannot blur the result.
    playUntil(20 + 179.5);
    EXPECT_FALSE(shown("Gift/GiftPanel"));
    playUntil(20 + 180.5);
    EXPECT_EQ(shown("Gift/GiftPanel"), !c.shielded);
    // Hidden by hand so that a second opening would be visible. Running on to 420 passes the
    // point, near 380, where a repeating timer would have fired again.
    at("Gift/GiftPanel").setActive(false);
    playUntil(20 + 400);
    EXPECT_FALSE(shown("Gift/GiftPanel")) << "once per gift manager";
}

INSTANTIATE_TEST_SUITE_P(Play, GiftAutoOpeningTest,
                         ::testing::Values(AutoOpening{"played straight", false, 0}, AutoOpening{"paused half-way", false, 120},
                                           AutoOpening{"shielded", true, 0}),
                         [](const ::testing::TestParamInfo<AutoOpening>& info) { return "case" + std::to_string(info.index); });

TEST_F(GiftPanelTest, TheGarageOpensThePanelOnceThenAsksForAnInterstitial) {
    AdManager::instance().ShieldAddress = false;
    Marketing* garage = engine.createObject("Garage").addComponent<Marketing>();
    garage->InitGift();
    EXPECT_TRUE(shown("Gift/GiftPanel"));
    EXPECT_TRUE(garage->Gifttimes);
    // The first request is met by the gift panel, so the host must not have been called. The call
    // after it finds Gifttimes set and goes to the host instead.
    EXPECT_TRUE(host->calls().empty());
    garage->InitGift();
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"ChaPing"}));
}

TEST_F(GiftPanelTest, TheFirstGiftManagerIsTheInstanceUntilItsSceneIsGone) {
    platform::GameObject& second = engine.createObject("Second");
    second.addComponent<GiftManager>();
    // A second manager in the same scene must not replace the first, since other code reaches the
    // gift panel through this pointer.
    EXPECT_EQ(GiftManager::instance.get(), gift);
    // Loading the new scene ends the old one, so the fixture's gift pointer must not be used after
    // this line.
    ASSERT_TRUE(play(giftScene(), "1-ASIL BOLUM"));
    EXPECT_NE(GiftManager::instance.get(), nullptr);
    // Comparing the objects' addresses proves that the instance belongs to the new scene, which a
    // null check alone would not.
    EXPECT_EQ(&GiftManager::instance->gameObject(), &at("Gift"));
}

TEST_F(GiftPanelTest, TheOneTimeGiftPaysOnceAndItsButtonIsGoneOnceTheFlagIsSet) {
    // This local hides the fixture's member of the same name; inside this test gift is the
    // one-time gift, not the panel's manager.
    WarningGift* gift = engine.createObject("WarningGift").addComponent<WarningGift>();
    gift->GiftPrice = 750;
    const int gold = db().Gold();
    gift->Gift();
    // The second call must find the flag set by the first and pay nothing, so the balance rises by
    // 750 and not by 1500.
    gift->Gift();
    EXPECT_EQ(db().Gold(), gold + 750);
    EXPECT_TRUE(db().fg_vote());

    const Json button = Json::array({node("GiftButton", Json::array({comp("WarningGift"), comp("HideWhenGiftPaid")}))});
    ASSERT_TRUE(play(button));
    EXPECT_FALSE(at("GiftButton").activeSelf()) << "paid (by this gift or the rating reward): hidden";
    // Clearing the flag and loading the same scene again shows that the flag alone decides whether
    // the button hides.
    db().fg_vote(false);
    ASSERT_TRUE(play(button));
    EXPECT_TRUE(at("GiftButton").activeSelf());

}

TEST_F(GiftPanelTest, ItsSmallHooksLogAndStoreAsTheyShould) {
    gift->GetGiftBtn();
    EXPECT_TRUE(logs.has("观看视频获取礼物!!"));
    gift->InitGv("true");
    // The text is stored as it was passed, under a fixed key, so it is read back as a string and
    // not as a boolean.
    EXPECT_EQ(engine.store().getString("isblack"), "true");
}

}  // namespace
}  // namespace rewardtest
