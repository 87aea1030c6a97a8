// The rewarded-video offer and the rewards bound to its events in scene data: the order of the
// events, one payment per request, a request refused while one is on its way, a failed host call.
#include <string>
#include <vector>

#include "rewards/RewardedForSkipLevel.h"
#include "rewards/RewardedVideoOffer.h"
#include "rewards_fixture.h"

namespace rewardtest {
namespace {

/// The win panel's offer: each event of the offer bound to the handler of the same number.
Json parkingOffer() {
    const char* events[] = {"onRequested", "onNotAvailable", "onOpened", "onStarted", "onRewarded", "onClosed", "onFailed"};
    Json fields = Json::object();
    for (int i = 0; i < 7; ++i)
        fields[events[i]] = Json::array(
            {{{"target", "Win/Offer"}, {"component", "RewardedForRealParking"}, {"method", "e" + std::to_string(i + 1)}}});
    return Json::array({node("Win", Json::array(),
                             Json::array({node("Offer", Json::array({comp("RewardedVideoOffer", fields),
                                                                     comp("RewardedForRealParking", {{"reward", 100}, {"rewardPearl", 10}})}))}))});
}

class VideoOfferTest : public RewardsFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(play(parkingOffer(), "1-ASIL BOLUM"));
        offer = &get<RewardedVideoOffer>("Win/Offer");
        db().GoldRate(3);
        db().PearlRate(2);
        gold = db().Gold();
        pearls = db().Pearl();
    }
    void watched() {
        host->post({"AndroidObj", "GameVideoCallBack", ""});
        frames(1);
    }
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (const auto& l : logs.lines())
            if (l.tag == "Rewarded") out.push_back(l.text);
        return out;
    }

    RewardedVideoOffer* offer = nullptr;
    int gold = 0, pearls = 0;
};

TEST_F(VideoOfferTest, AWatchedVideoRunsTheEventsInOrderAndPaysWithTheRatesOnce) {
    offer->Show();
    frames(1);
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"GameVideo"}));
    EXPECT_EQ(events(), (std::vector<std::string>{"e1", "e3", "e4"}));
    EXPECT_EQ(db().Gold(), gold);
    watched();
    EXPECT_EQ(events(), (std::vector<std::string>{"e1", "e3", "e4", "e6"}));
    EXPECT_EQ(db().Gold(), gold + 300);
    EXPECT_EQ(db().Pearl(), pearls + 20);
    watched();  // the bridge runs its stored callback again on a repeated message
    EXPECT_EQ(db().Gold(), gold + 300) << "one payment per request";
}

TEST_F(VideoOfferTest, ARequestWhileOneIsOnItsWayIsNotAvailableUntilItIsGivenUp) {
    offer->pendingSeconds = 5;
    offer->Show();
    offer->Show();
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"GameVideo"}));
    EXPECT_EQ(events(), (std::vector<std::string>{"e1", "e3", "e1", "e2"}));
    seconds(5);
    offer->Show();
    EXPECT_EQ(host->calls(), (std::vector<std::string>{"GameVideo", "GameVideo"}));
    watched();
    EXPECT_EQ(db().Gold(), gold + 300) << "the last request is paid";
}

TEST_F(VideoOfferTest, AFailedHostCallIsReportedAndPaysNothing) {
    platform::DesktopHostConfig config = host->config();
    config.failing = {"GameVideo"};
    host->configure(config);
    offer->Show();
    frames(1);
    EXPECT_EQ(events(), (std::vector<std::string>{"e1", "e7"}));
    watched();
    EXPECT_EQ(db().Gold(), gold);
    offer->Show();
    EXPECT_EQ(host->calls().size(), 2u) << "a failed request does not block the next";
}

TEST_F(VideoOfferTest, TheContinueRewardWithoutALevelChangesNothing) {
    RewardedForSkipLevel* skip = engine.createObject("Lose").addComponent<RewardedForSkipLevel>();
    skip->e5();
    EXPECT_TRUE(logs.contains("no level is being played"));
}

}  // namespace
}  // namespace rewardtest
