// The advertising interface, the service-page buttons and the analytics hook from scene data.
#include <gtest/gtest.h>

#include "bridge_fixture.h"
#include "publisher/AdmobAdsSystem.h"
#include "publisher/AdsSystem.h"
#include "publisher/GAScreen.h"

namespace {

class PublisherSceneTest : public testing_support::BridgeFixture {};

// "Ads" sets its fields and "Ads2" sets none, so one scene shows both values read from data and
// the defaults. Their order matters too, because the later one ends up registered.
const char* kScene = R"({"objects": [
  {"name": "Ads", "components": [{"type": "AdmobAdsSystem", "fields": {"BannerUnitId": "b-1", "ShowBannerOnStart": false}}]},
  {"name": "Ads2", "components": [{"type": "AdmobAdsSystem"}]},
  {"name": "Buttons", "components": [{"type": "Qudao"}, {"type": "GAScreen", "fields": {"screen": "Menu", "sendLoadingLevel": true}}]}
]})";

TEST_F(PublisherSceneTest, TheLastAdvertisingSystemOfAStartingSceneRegisters) {
    EXPECT_FALSE(AdsSystem::Instance);
    ASSERT_TRUE(engine.loadSceneFromJson(platform::Json::parse(kScene), "0-MENU"));
    auto* first = engine.find("Ads")->getComponent<AdmobAdsSystem>();
    auto* second = engine.find("Ads2")->getComponent<AdmobAdsSystem>();
    EXPECT_EQ(first->BannerUnitId, "b-1");
    EXPECT_EQ(second->BannerUnitId, "none");
    EXPECT_EQ(second->RewardedUnitId, "none");
    EXPECT_TRUE(second->ShowBannerOnStart);
    // Both systems register as the scene starts and the later one replaces the earlier, so Ads2 is
    // the one found here.
    EXPECT_EQ(AdsSystem::Instance.get(), second);
    EXPECT_EQ(engine.find("Buttons")->getComponent<GAScreen>()->screen, "Menu");

    // The registration is shared by the whole process, so a new engine has to clear it. Otherwise
    // it would still lead to an object of the earlier run.
    platform::Engine next;
    EXPECT_FALSE(AdsSystem::Instance) << "a new run starts without one";
}

/// An advertising system that records what it is told to hide.
class HideRecorder final : public AdmobAdsSystem {
public:
    std::vector<std::string> hidden;
    // The base class is not called, so the list holds exactly what was asked for, in order.
    void Hide(std::string type) override { hidden.push_back(type); }
};

TEST_F(PublisherSceneTest, SwitchedOffTheAdvertisingSystemHidesEverythingAndStaysRegistered) {
    platform::DesktopHost& h = host();
    ASSERT_TRUE(engine.loadSceneFromJson(platform::Json::parse(R"({"objects": [{"name": "Ads"}]})"), "0-MENU"));
    auto* ads = engine.find("Ads")->addComponent<HideRecorder>();
    // Adding the component to an active object of a running scene registers it at once, without a
    // frame in between.
    ASSERT_EQ(AdsSystem::Instance.get(), ads);
    AdsSystem::Instance->Hide("banner");  // as the mission's continue step does
    engine.find("Ads")->setActive(false);
    // "banner" comes from the direct call and "all" from switching the object off, which makes the
    // component call its own Hide().
    EXPECT_EQ(ads->hidden, (std::vector<std::string>{"banner", "all"}));
    EXPECT_EQ(AdsSystem::Instance.get(), ads) << "switched off, it stays the registered one";
    EXPECT_TRUE(h.calls().empty()) << "the host does the advertising: hiding asks nothing of it";
}

TEST_F(PublisherSceneTest, ServiceButtonsGoThroughTheBridge) {
    platform::DesktopHost& h = host(-1, {"More"});
    ASSERT_TRUE(engine.loadSceneFromJson(platform::Json::parse(kScene), "0-MENU"));
    platform::GameObject* buttons = engine.find("Buttons");
    // sendMessage() returns true for MoreButton as well, although its host call fails: the failure
    // is caught and logged on the way, so the loop reaches the third button.
    for (const char* op : {"KeFuButton", "MoreButton", "YinsiButton"}) EXPECT_TRUE(buttons->sendMessage(op));
    EXPECT_EQ(h.calls(), (std::vector<std::string>{"KeFu", "More", "YinSi"}));
    EXPECT_TRUE(logs.contains("MoreButton failed")) << "a failing page is logged, the next button still works";
}

}  // namespace
