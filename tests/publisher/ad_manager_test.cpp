// The publisher bridge: its one persistent object, host calls, host messages, video callbacks.
#include <gtest/gtest.h>

#include "bridge_fixture.h"
#include "platform/host.h"
#include "platform/reflect.h"

namespace {

class AdManagerTest : public testing_support::BridgeFixture {};

size_t objectsNamed(platform::Engine& engine, const std::string& name) {
    size_t n = 0;
    // Only root objects are searched, and each match adds 1 through the comparison. A bridge
    // placed below another object would count as 0.
    for (platform::GameObject* root : engine.allRoots()) n += root->name() == name;
    return n;
}

TEST_F(AdManagerTest, OneBridgeObjectLivesAcrossSceneChanges) {
    // The bridge is created while this first scene is loaded, so the later load gives it a real
    // scene change to survive.
    ASSERT_TRUE(engine.loadSceneFromJson(platform::Json::parse(R"({"objects": [{"name": "Loader"}]})"), "Load"));
    AdManager& first = AdManager::instance();
    EXPECT_TRUE(first.ShieldAddress) << "every start of the game begins shielded";
    platform::Json places = platform::readField(first, "PinBiAddress");
    ASSERT_EQ(places.size(), 28u);
    EXPECT_EQ(places.front(), "石家庄");
    EXPECT_EQ(places[21], "北京市");
    EXPECT_EQ(places.back(), "广东省");

    ASSERT_TRUE(engine.loadSceneFromJson(platform::Json::parse(R"({"objects": [{"name": "Menu"}]})"), "0-MENU"));
    engine.runFrames(2);
    AdManager& second = AdManager::instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(objectsNamed(engine, "AndroidObj"), 1u);
    // The first scene's object must be gone. Otherwise the bridge might have survived only because
    // nothing was unloaded.
    EXPECT_EQ(engine.find("Loader"), nullptr);
    ASSERT_NE(engine.find("AndroidObj"), nullptr);
    EXPECT_EQ(engine.find("AndroidObj")->getComponent<AdManager>(), &first);
}

TEST_F(AdManagerTest, ANewEngineStartsWithoutABridge) {
    // The flag is changed on the first engine's bridge so that reuse would show: a bridge carried
    // over would still read false in the new engine.
    AdManager::instance().ShieldAddress = false;
    {
        platform::Engine next;  // a fresh run of the game
        AdManager& fresh = AdManager::instance();
        EXPECT_TRUE(fresh.ShieldAddress);
        EXPECT_EQ(objectsNamed(next, "AndroidObj"), 1u);
    }
}

TEST_F(AdManagerTest, IsBlackClearsTheShieldOnlyForExactlyTrue) {
    struct Case {
        const char* arg;
        bool shielded;
    };
    const Case cases[] = {{"true", false}, {"True", true}, {"TRUE", true}, {"false", true},
                          {"", true},      {" true", true}, {"true ", true}, {"1", true}};
    AdManager& bridge = AdManager::instance();
    for (const Case& c : cases) {
        // The flag starts at the opposite of the expected value, so a message that does nothing
        // fails each case. Arguments other than exactly "true" therefore set the shield and do not
        // merely leave it.
        bridge.ShieldAddress = !c.shielded;
        message("IsBlack", c.arg);
        EXPECT_EQ(bridge.ShieldAddress, c.shielded) << "IsBlack(\"" << c.arg << "\")";
    }
}

TEST_F(AdManagerTest, ShowYuanShengMakesExactlyOneHostCall) {
    const std::pair<bool, const char*> cases[] = {{true, "ChaPing"}, {false, "OnPanelCha"}};
    for (auto [isSheild, method] : cases) {
        // A new host is installed for each case, so its list of calls starts empty and the
        // comparison below also catches a second, unwanted call.
        platform::DesktopHost& h = host();
        AdManager::instance().ShowYuanSheng(isSheild);
        EXPECT_EQ(h.calls(), std::vector<std::string>{method}) << isSheild;
    }
}

TEST_F(AdManagerTest, EveryCompletionRunsTheLatestCallback) {
    platform::DesktopHost& h = host();
    AdManager& bridge = AdManager::instance();
    int a = 0, b = 0;
    bridge.ShowVideo([&] { ++a; });
    message("GameVideoCallBack");
    message("GameVideoCallBack");
    EXPECT_EQ(a, 2) << "the callback stays stored";

    bridge.ShowVideo([&] { ++b; });
    message("GameVideoCallBack");
    EXPECT_EQ(a, 2) << "replaced by the second video";
    EXPECT_EQ(b, 1);
    // There is one host call for each ShowVideo() and none for the three completions.
    EXPECT_EQ(h.calls(), (std::vector<std::string>{"GameVideo", "GameVideo"}));
}

TEST_F(AdManagerTest, TheSimulatedHostReportsAWatchedVideo) {
    host(1.0);
    int paid = 0;
    AdManager::instance().ShowVideo([&] { paid += 10000; });
    // The host reports after 1 s. The two runs stop at 0.9 s and about 1.1 s, one on each side of
    // it.
    engine.runSeconds(0.9f);
    EXPECT_EQ(paid, 0);
    engine.runSeconds(0.2f);
    EXPECT_EQ(paid, 10000);
}

TEST_F(AdManagerTest, ACallbackMayStartTheNextVideo) {
    host();
    AdManager& bridge = AdManager::instance();
    std::vector<std::string> ran;
    // The inner ShowVideo() replaces the stored callback while the outer one is still running, so
    // the bridge must not destroy the callable it is executing. The second completion then runs
    // the new callback, not "first" again.
    bridge.ShowVideo([&] {
        ran.push_back("first");
        bridge.ShowVideo([&] { ran.push_back("second"); });
    });
    message("GameVideoCallBack");
    message("GameVideoCallBack");
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AdManagerTest, ACompletionWithoutAStoredCallbackIsLoggedAndIgnored) {
    // The bridge has to exist before the message arrives, because the message is addressed to its
    // object. No video was requested, so no callback is stored.
    AdManager::instance();
    message("GameVideoCallBack");
    EXPECT_EQ(logs.count("GameVideoCallBack without a stored video callback: nothing to run"), 1u);
    EXPECT_FALSE(logs.contains("failed")) << "no failure reaches the engine's boundary";
}

TEST_F(AdManagerTest, ServicePagesLogFirstEvenWhenTheHostCallFails) {
    struct Case {
        const char* operation;
        const char* line;
    };
    const Case cases[] = {{"KeFu", "联系客服"}, {"More", "更多精彩"}, {"YinSi", "隐私政策"}};
    for (const Case& c : cases) {
        logs.clear();
        // The host is told to fail exactly the operation under test.
        platform::DesktopHost& h = host(-1, {c.operation});
        // as a button or the host would call it: through the engine's boundary
        EXPECT_TRUE(platform::callOperation(AdManager::instance(), c.operation));
        std::vector<std::string> texts = logs.texts();
        auto line = std::find(texts.begin(), texts.end(), c.line);
        auto failure = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
            return t.find("failed (simulated)") != std::string::npos;
        });
        // Both searches must succeed before going on: the order check needs real positions, and
        // the line after it reads through failure.
        ASSERT_NE(line, texts.end()) << c.operation;
        ASSERT_NE(failure, texts.end()) << c.operation << ": the failure is logged at the boundary";
        EXPECT_LT(line - texts.begin(), failure - texts.begin()) << c.operation;
        EXPECT_NE(failure->find(c.operation), std::string::npos) << *failure;
        // A call that fails is still recorded by the host, so this shows that the request was
        // made, and made once.
        EXPECT_EQ(h.calls(), std::vector<std::string>{c.operation});
    }
}

TEST_F(AdManagerTest, AFailedVideoRequestKeepsTheCallbackStoredFirst) {
    host(-1, {"GameVideo"});
    int ran = 0;
    // The bridge is called directly here, so the exception reaches the test and is not turned into
    // a log line by callOperation(). The callback has to be stored before the host call, or the
    // later message would find nothing to run.
    EXPECT_THROW(AdManager::instance().ShowVideo([&] { ++ran; }), platform::HostCallError);
    message("GameVideoCallBack");  // a late completion still finds the stored callback
    EXPECT_EQ(ran, 1);
}

TEST_F(AdManagerTest, ThePackageCheckAtStartCanClearTheShield) {
    platform::DesktopHost& h = host(-1, {}, "true");
    AdManager& bridge = AdManager::instance();
    bridge.InitData();
    EXPECT_EQ(h.calls(), std::vector<std::string>{"BlackGameVideo"});
    // The host's answer does not take effect inside InitData() but with the next frame, so one
    // frame runs before the flag is read. A new bridge starts shielded, so false can only come
    // from the answer.
    engine.frame(1.f / 60.f);
    EXPECT_FALSE(bridge.ShieldAddress);
}

TEST_F(AdManagerTest, TheHostsOtherMessagesAreAccepted) {
    AdManager& bridge = AdManager::instance();
    for (const char* op : {"ShowYuanShengSelf", "SelfShow", "QuitGame", "AddCoin", "HideYuanSheng", "ShowBanner", "AddTable"})
        message(op, "anything");
    EXPECT_TRUE(logs.has("原生模版调用"));
    // Each operation must exist on the bridge under exactly this name, so no message may be logged
    // as dropped. None of them may touch the shield or call the host back.
    EXPECT_FALSE(logs.contains("dropped"));
    EXPECT_TRUE(bridge.ShieldAddress);
    EXPECT_TRUE(installedHost().calls().empty());
}

}  // namespace
