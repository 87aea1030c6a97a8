// The host bridge's message queue and the desktop's simulated publisher.
#include <gtest/gtest.h>

#include <thread>

#include "platform/host.h"
#include "platform/host/ad_card.h"
#include "platform/host/desktop_host.h"
#include "platform/log.h"

using platform::DesktopHost;
using platform::DesktopHostConfig;
using platform::HostCallError;

namespace {

/// Stands in for the bridge component: records the messages it receives.
struct HostRecorder : platform::Component {
    // The two lists grow together in note(), so the same index in both is the same delivery: what
    // arrived and the thread it ran on.
    std::vector<std::string> received;
    std::vector<std::thread::id> threads;
    // This operation takes no argument, so one sent with the message is dropped and only the bare
    // name is recorded; IsBlack below puts its argument in brackets, as "IsBlack(true)".
    void GameVideoCallBack() { note("GameVideoCallBack"); }
    void IsBlack(std::string arg) { note("IsBlack(" + arg + ")"); }
    void note(std::string what) {
        received.push_back(std::move(what));
        threads.push_back(std::this_thread::get_id());
    }
    // Messages find their operation by the names given here, not by the C++ method names. A name
    // without an entry is not delivered, which the first test relies on with NoSuchOperation.
    static void reflect(platform::Reflect<HostRecorder>& r) {
        r.op("GameVideoCallBack", &HostRecorder::GameVideoCallBack).op("IsBlack", &HostRecorder::IsBlack);
    }
};

class HostTest : public ::testing::Test {
protected:
    // The object's name is the address that messages carry, so it must stay equal to the target
    // the tests post to and the desktop host reports to.
    HostTest() {
        platform::registerComponent<HostRecorder>("HostRecorder");
        recorder = engine.createObject("AndroidObj").addComponent<HostRecorder>();
    }
    // Puts a configured desktop host in place of the default one. A negative videoSeconds means
    // the video is never reported as watched, methods listed in failing throw when called, and
    // without a blackAnswer none is configured.
    DesktopHost& desktop(double videoSeconds, std::vector<std::string> failing = {},
                         std::optional<std::string> blackAnswer = std::nullopt) {
        DesktopHostConfig config;
        config.videoSeconds = videoSeconds;
        config.failing = std::move(failing);
        config.blackAnswer = std::move(blackAnswer);
        auto host = std::make_unique<DesktopHost>(std::move(config));
        // Taken before the move, because the unique_ptr is null afterwards while the host itself
        // stays where it is.
        DesktopHost& ref = *host;
        platform::installHost(engine, std::move(host));
        return ref;
    }

    // Declared before the engine, so it is built first and destroyed last and is there for the
    // engine's whole life.
    platform::LogCapture logs;
    platform::Engine engine;
    HostRecorder* recorder = nullptr;
};

TEST_F(HostTest, MessagesFromAnyThreadAreDeliveredOnTheMainThreadByOperationName) {
    platform::HostBridge& bridge = platform::hostBridge();
    std::vector<platform::HostMessage> seen;
    bridge.setMessageListener([&](const platform::HostMessage& m) { seen.push_back(m); });
    // The join ends the posting thread before the first check, so an empty recorder proves that
    // post() only queues, not that the thread was slow.
    std::thread([&] {
        bridge.post({"AndroidObj", "IsBlack", "true"});
        bridge.post({"AndroidObj", "GameVideoCallBack", "ignored"});
        bridge.post({"Nobody", "IsBlack", "x"});
        bridge.post({"AndroidObj", "NoSuchOperation", ""});
    }).join();
    EXPECT_TRUE(recorder->received.empty()) << "nothing runs on the posting thread";

    // One frame empties the whole queue in posting order. The listener sees all four messages,
    // while the recorder gets just the two that have both an active object and a known operation;
    // the others leave a log line.
    engine.frame(1.f / 60.f);
    EXPECT_EQ(recorder->received, (std::vector<std::string>{"IsBlack(true)", "GameVideoCallBack"}));
    for (auto id : recorder->threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(logs.contains("no active object \"Nobody\""));
    EXPECT_TRUE(logs.contains("message NoSuchOperation dropped"));
}

TEST_F(HostTest, TheDesktopIsTheDefaultHostAndLogsEveryCall) {
    platform::hostBridge().call("KeFu");
    // The host is registered under the bridge's type, so the cast is what shows that the default
    // is the desktop one.
    auto* desktopHost = dynamic_cast<DesktopHost*>(engine.service<platform::HostBridge>());
    ASSERT_NE(desktopHost, nullptr);
    EXPECT_EQ(desktopHost->calls(), std::vector<std::string>{"KeFu"});
    EXPECT_TRUE(logs.has("call KeFu"));
}

TEST_F(HostTest, AVideoReportsWatchedAfterItsDelayOfRealTimeEvenWhilePaused) {
    desktop(0.5);
    platform::Time::setTimeScale(0);  // a video plays over a paused game
    platform::hostBridge().call("GameVideo");
    // The delay runs on although the time scale is 0: at 0.45 s the 0.5 s video is not over, and
    // at 0.55 s it is.
    engine.runSeconds(0.45f);
    EXPECT_TRUE(recorder->received.empty());
    engine.runSeconds(0.1f);
    EXPECT_EQ(recorder->received, std::vector<std::string>{"GameVideoCallBack"});
    engine.runSeconds(2);
    EXPECT_EQ(recorder->received.size(), 1u) << "one video, one report";
}

TEST_F(HostTest, AVideoThatIsNeverWatchedSendsNothing) {
    // The five seconds run below are far more than the delays used elsewhere, so silence here
    // means no report is scheduled.
    desktop(-1);
    platform::hostBridge().call("GameVideo");
    engine.runSeconds(5);
    EXPECT_TRUE(recorder->received.empty());
}

TEST_F(HostTest, ChosenMethodsFailAndTheListenerHearsOfIt) {
    DesktopHost& host = desktop(1, {"GameVideo", "YinSi"});
    std::vector<std::pair<std::string, bool>> calls;
    host.setCallListener([&](const std::string& m, bool failed) { calls.emplace_back(m, failed); });

    EXPECT_THROW(host.call("GameVideo"), HostCallError);
    EXPECT_THROW(host.call("YinSi"), HostCallError);
    EXPECT_NO_THROW(host.call("More"));
    // Three seconds is well past the 1 s video length, so a report wrongly scheduled by the failed
    // call would have shown up.
    engine.runSeconds(3);
    EXPECT_TRUE(recorder->received.empty()) << "a video that failed to start reports nothing";
    // A failing call is still passed to the listener, flagged true, and still kept in calls() in
    // its place, although it throws to the caller.
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, bool>>{{"GameVideo", true}, {"YinSi", true}, {"More", false}}));
    EXPECT_EQ(host.calls(), (std::vector<std::string>{"GameVideo", "YinSi", "More"}));
}

TEST_F(HostTest, ThePackageCheckMayAnswer) {
    desktop(1, {}, "true");
    // The configured text comes back as the argument of an IsBlack message, delivered by the next
    // frame.
    platform::hostBridge().call("BlackGameVideo");
    engine.frame(1.f / 60.f);
    EXPECT_EQ(recorder->received, std::vector<std::string>{"IsBlack(true)"});
}

}  // namespace

TEST_F(HostTest, AnAdvertisementsCardShowsForItsTimeAndEndsWithTheLevelItCovers) {
    desktop(1.0);
    // Loading a level would otherwise take the recorder's object with it, leaving the recorder
    // pointer dangling and the video's report without a receiver.
    engine.dontDestroyOnLoad(recorder->gameObject());  // as the bridge's object is
    // A card that does not exist and one that is inactive both count as not showing, so the tests
    // do not depend on how it is taken away.
    const auto cardShows = [&] {
        const platform::GameObject* card = engine.find(platform::kAdCardObject);
        return card && card->activeInHierarchy();
    };
    ASSERT_TRUE(engine.loadSceneFromJson({{"objects", platform::Json::array()}}, "Level 1"));
    platform::hostBridge().call("OnPanelCha");  // the interstitial of a level's end, 2 s
    engine.runSeconds(1.9f);
    EXPECT_TRUE(cardShows());
    engine.runSeconds(0.2f);
    EXPECT_FALSE(cardShows()) << "it ends after its time";

    platform::hostBridge().call("GameVideo");  // a rewarded video over the level, 1 s
    engine.runSeconds(0.5f);
    ASSERT_TRUE(cardShows());
    ASSERT_TRUE(engine.loadSceneFromJson({{"objects", platform::Json::array()}}, "Level 2"));  // the next level, under it
    EXPECT_FALSE(cardShows()) << "the card of the level left does not cover the next one";
    // 0.5 s before the load and 0.6 s after it make 1.1 s, past the video's 1 s: losing the card
    // must not cancel the report.
    engine.runSeconds(0.6f);
    EXPECT_EQ(recorder->received, std::vector<std::string>{"GameVideoCallBack"}) << "the host still reports the video";

    // Halfway through its 2 s the card is still up, so the level change ended only the card it
    // found and not later ones.
    platform::hostBridge().call("OnPanelCha");  // a card shown over the new level lasts its time there
    engine.runSeconds(1.f);
    EXPECT_TRUE(cardShows());
}
