// The mission controller: start sequence, lives, time limit, stops, win, loss and the recovery
// operations, in a small level stepped in game time.
#include <set>

#include "mission/BusStopAreaScript.h"
#include "mission/BusStopScript.h"
#include "mission/LifeScript.h"
#include "mission/SensorScript.h"
#include "mission/StartPointScript.h"
#include "mission_fixture.h"
#include "platform/store.h"
#include "publisher/AdsSystem.h"
#include "support/recording_store.h"
#include "platform/time.h"

using namespace missiontest;

namespace {

/// The level's advertising system, recording what it is asked to hide.
struct RecordingAds : AdsSystem {
    // Holds the types in call order, so a test sees both what was hidden and how often.
    std::vector<std::string> hidden;
    void Hide(std::string type) override { hidden.push_back(type); }
};

class StartPoint : public MissionTest {};

// Loading has already run one frame, so the first group of checks sees the level after its start
// but before the delayed activation of the first stop.
TEST_F(StartPoint, StartSequencePlacesTheBusHidesTheStopsAndActivatesTheFirstOneASecondLater) {
    load({.life = 3});
    EXPECT_EQ(StartPointScript::activeScript.get(), &sp());
    EXPECT_LT(platform::distance(obj("Bus").transform().position(), obj("StartPoint").transform().position()), 1e-3f);
    EXPECT_FALSE(obj("StartPoint").getComponent<platform::MeshRenderer>()->visible);
    // The scene gives the bus no LifeScript; the controller adds it at start and links it back to
    // itself.
    ASSERT_NE(obj("Bus").getComponent<LifeScript>(), nullptr);
    EXPECT_EQ(obj("Bus").getComponent<LifeScript>()->sp.get(), &sp());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(active("Stop" + std::to_string(i)));
        EXPECT_EQ(stop(i).id, i);
        EXPECT_EQ(stop(i).startPoint.get(), &obj("StartPoint"));
    }
    // Zero stands for no time limit, and stays zero in such a level.
    EXPECT_EQ(sp().endingTime, 0.f);

    // 0.9 s and then 1.1 s enclose the one-second delay, leaving a margin for the frame that
    // loading already ran.
    engine.runSeconds(0.9f);
    EXPECT_FALSE(active("Stop0"));
    engine.runSeconds(0.2f);
    EXPECT_TRUE(active("Stop0"));
    EXPECT_TRUE(stop(0).enabled);
    EXPECT_FALSE(area(0).disabled);
    EXPECT_FALSE(area(0).closed);
    EXPECT_TRUE(active("Stop0/Area/BusStopMarker"));
    EXPECT_FALSE(active("Stop1"));
}

TEST_F(StartPoint, ArrowPointsAtTheCurrentStopAndHidesWithinFiveMetres) {
    load({});
    engine.frame(1.f / 60.f);
    platform::GameObject& arrow = obj("Camera/arrow");
    ASSERT_TRUE(arrow.activeSelf());  // stop 0 is 35 m away, even before it is activated
    platform::Vec3 toStop = (obj("Stop0").transform().position() - arrow.transform().position()).normalized();
    // Both vectors have length 1, so a dot product of 1 means that the arrow looks straight at the
    // stop.
    EXPECT_NEAR(platform::dot(arrow.transform().forward(), toStop), 1.f, 1e-4f);

    // The arrow sits at its camera's position, so moving the camera to 4.5 m from the stop brings
    // the arrow within the five metres.
    obj("Camera").transform().setPosition(obj("Stop0").transform().position() + platform::Vec3{0, 0, -4.5f});
    engine.frame(1.f / 60.f);
    EXPECT_FALSE(arrow.activeSelf());
}

// Three lives with LifeRate 2: six lives, the display counts the used ones; collisions within
// 2 s of the last costly one are free.
struct GraceCase {
    float gap;      ///< s between two collisions
    int costLives;  ///< lives the pair costs
};
inline std::ostream& operator<<(std::ostream& os, const GraceCase& c) { return os << c.gap << " s apart"; }
class Grace : public StartPoint, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(Grace, CollisionsCostALifeAtMostEveryTwoSeconds) {
    // Set before loading because the controller works out its maximum at start: 3 lives times a
    // rate of 2 makes 6.
    Database::Instance().LifeRate(2);
    load({.life = 3});
    EXPECT_EQ(sp().lifemax, 6);
    EXPECT_EQ(textOf("Canvas/Lifes"), "0/6");
    engine.runSeconds(2.5f);  // the grace also covers the first seconds of the game clock
    LifeScript& ls = *obj("Bus").getComponent<LifeScript>();
    ls.collide();
    engine.runSeconds(GetParam().gap);
    ls.collide();
    // At 1.5 s apart the second collision falls in the grace and 5 lives remain, shown as "1/6";
    // at 2.5 s both count, leaving 4 and "2/6".
    EXPECT_EQ(sp().life, 6 - GetParam().costLives);
    EXPECT_EQ(textOf("Canvas/Lifes"), std::to_string(GetParam().costLives) + "/6");
}

INSTANTIATE_TEST_SUITE_P(Gaps, Grace, ::testing::Values(GraceCase{1.5f, 1}, GraceCase{2.5f, 2}));

TEST_F(StartPoint, TheSixthCountedCollisionLosesAndResetGameRefillsWithThirtySecondsMore) {
    Database::Instance().LifeRate(2);
    load({.life = 3, .time = 120.f, .gain = 250});
    engine.runSeconds(2.1f);
    // Steps of 2.1 s keep each collision just outside the two-second grace, so five calls use five
    // of the six lives and the level is still open.
    for (int i = 0; i < 5; ++i) {
        sp().collide();
        engine.runSeconds(2.1f);
    }
    EXPECT_FALSE(active("Canvas/Lose"));
    EXPECT_EQ(calls("OnPanelCha"), 0);
    sp().collide();
    EXPECT_EQ(textOf("Canvas/Lifes"), "6/6");
    EXPECT_TRUE(active("Canvas/Lose"));
    EXPECT_TRUE(obj("Bus/Sensor").getComponent<SensorScript>()->mute);
    EXPECT_TRUE(active("Canvas/Lose/Crash/Message"));
    EXPECT_FALSE(active("Canvas/Lose/TimesUp/Message"));
    EXPECT_EQ(textOf("Canvas/Lose/Gain"), "250");
    EXPECT_TRUE(logs.has("kaybettin"));
    EXPECT_EQ(calls("OnPanelCha"), 1);

    // The clock is still short of the limit here, so the 30 s are added to the old ending time and
    // not to the present moment.
    float endingBefore = sp().endingTime;
    // Installed only after the loss, so the recorded list holds what ResetGame asks for and
    // nothing earlier.
    auto* ads = engine.createObject("Ads").addComponent<RecordingAds>();
    AdsSystem::Instance = ads;
    sp().ResetGame();
    EXPECT_EQ(ads->hidden, std::vector<std::string>{"banner"});
    EXPECT_EQ(textOf("Canvas/Lifes"), "0/6");
    EXPECT_FALSE(active("Canvas/Lose"));
    EXPECT_FALSE(obj("Bus/Sensor").getComponent<SensorScript>()->mute);
    EXPECT_FLOAT_EQ(sp().endingTime, endingBefore + 30.f);
}

TEST_F(StartPoint, TimeOutLosesByTimeAndChecksAgainThirtySecondsAfterExtraTime) {
    load({.time = 120.f});
    EXPECT_NEAR(sp().endingTime, 120.f, 0.05f);
    // One frame has run already, so this stops just short of 120 s and the next 0.3 s cross it.
    engine.runSeconds(119.8f);
    EXPECT_FALSE(active("Canvas/Lose"));
    engine.runSeconds(0.3f);
    EXPECT_TRUE(active("Canvas/Lose"));
    EXPECT_TRUE(logs.has("Suren bitti yavrum  "));
    EXPECT_EQ(sp().reason, Reason::timesup);
    EXPECT_TRUE(active("Canvas/Lose/TimesUp/Message"));
    EXPECT_FALSE(active("Canvas/Lose/Crash/Message"));

    // The extra time runs from the moment it is taken. Counted from the old limit it would end at
    // 150 s, about 25 s from here and inside the 29.8 s stretch that must pass without a loss.
    engine.runSeconds(5.f);  // the player looks at the lose panel, then takes the extra time
    // With a stopped clock the new limit could never arrive, so GiveExtraTime has to set the scale
    // back to 1.
    platform::Time::setTimeScale(0.f);
    sp().GiveExtraTime();
    EXPECT_EQ(platform::Time::timeScale(), 1.f);
    EXPECT_FALSE(active("Canvas/Lose"));
    engine.runSeconds(29.8f);
    EXPECT_EQ(logs.count("kaybettin"), 1u);
    engine.runSeconds(0.3f);
    EXPECT_EQ(logs.count("kaybettin"), 2u);
    EXPECT_EQ(logs.count("Suren bitti yavrum  "), 2u);
}

// Both losses use the same lose screen, so the second has to hide the time-out message as well as
// show the crash message.
TEST_F(StartPoint, ALaterLossOfAnotherKindShowsItsOwnPanels) {
    load({.time = 10.f});
    engine.runSeconds(10.2f);
    ASSERT_TRUE(active("Canvas/Lose/TimesUp/Message"));
    sp().ResetGame();
    sp().Lose();  // a forbidden obstacle, for instance
    EXPECT_EQ(sp().reason, Reason::lose);
    EXPECT_TRUE(active("Canvas/Lose/Crash/Message"));
    EXPECT_FALSE(active("Canvas/Lose/TimesUp/Message"));
}

TEST_F(StartPoint, ExtraTimeWhileACheckIsPendingEndsTheLevelOnceAtTheNewEndingTime) {
    load({.life = 1, .time = 60.f});
    engine.runSeconds(10.f);
    // With a single life one collision loses the level, 50 s before its limit.
    sp().collide();  // lost by lives; the time-limit check is still pending
    ASSERT_EQ(logs.count("kaybettin"), 1u);
    sp().ResetGame();
    EXPECT_NEAR(sp().endingTime, 90.f, 0.05f);
    // From 10 s to 89.8 s: the old limit at 60 s passes on the way, and the check that was pending
    // for it must not end the level.
    engine.runSeconds(79.8f);
    EXPECT_EQ(logs.count("kaybettin"), 1u);
    engine.runSeconds(0.4f);
    EXPECT_EQ(logs.count("Suren bitti yavrum  "), 1u);
    EXPECT_EQ(logs.count("kaybettin"), 2u);
    // One call for the crash and one for the time-out; a leftover second check would make it
    // three.
    EXPECT_EQ(calls("OnPanelCha"), 2);
}

TEST_F(StartPoint, WithoutATimeLimitTheLevelNeverTimesOutAndResetGameAddsNoTime) {
    load({.life = 2});
    engine.runSeconds(3.f);
    sp().collide();
    engine.runSeconds(2.5f);
    sp().collide();
    ASSERT_TRUE(active("Canvas/Lose"));
    sp().ResetGame();
    // Adding 30 to the zero would turn a level without a limit into one that ends at 30 s.
    EXPECT_EQ(sp().endingTime, 0.f);
    EXPECT_EQ(textOf("Canvas/Lifes"), "0/2");
    sp().GiveExtraTime();  // bound to a control in a level without a limit: no time-out follows
    // Longer than the 30 s of extra time, so a limit created by mistake would show up here.
    engine.runSeconds(40.f);
    EXPECT_FALSE(logs.has("Suren bitti yavrum  "));
    EXPECT_FALSE(active("Canvas/Lose"));
}

// Once a level is won or lost, nothing that still happens behind its panel changes the outcome:
// not the pending time-limit check, not a collision, not a forbidden obstacle, not a stop reached.
enum class Ending { won, crashed, timedOut };
inline std::ostream& operator<<(std::ostream& os, Ending e) {
    return os << (e == Ending::won ? "won" : e == Ending::crashed ? "crashed" : "timed out");
}
class EndedLevel : public StartPoint, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndedLevel, StaysAsItEndedWhateverHappensBehindItsPanel) {
    engine.store().setString("LoadingLevel", "12");  // a win opens "13" and asks for the interstitial
    // One life, one stop and a short limit let a single event bring about any of the three
    // endings.
    load({.life = 1, .time = 10.f, .stops = 1});
    // Long enough for the stop to be active (after 1 s) and for a collision to be outside the
    // opening grace (2 s), yet well before the limit at 10 s.
    engine.runSeconds(2.5f);
    switch (GetParam()) {
    case Ending::won: reach(0); break;
    case Ending::crashed: sp().collide(); break;
    case Ending::timedOut: engine.runSeconds(8.f); break;
    }
    // Gathers what a second ending would change: log lines, host calls, gold, panels and the life
    // display. The defaulted comparison covers each field, so a new one is checked as soon as
    // snapshot() fills it.
    struct Snapshot {
        size_t lost, won, timeUp;
        int interstitials, gold;
        bool win, lose, crashPanel, timeUpPanel;
        std::string lives;
        bool operator==(const Snapshot&) const = default;
    };
    auto snapshot = [&] {
        return Snapshot{logs.count("kaybettin"), logs.count("kazandın"), logs.count("Suren bitti yavrum  "),
                        calls("OnPanelCha"), Database::Instance().Gold(), active("Canvas/Win"), active("Canvas/Lose"),
                        active("Canvas/Lose/Crash/Message"), active("Canvas/Lose/TimesUp/Message"), textOf("Canvas/Lifes")};
    };
    const Snapshot ended = snapshot();
    // Winning and both kinds of loss each ask the host exactly once.
    EXPECT_EQ(ended.interstitials, 1);
    EXPECT_EQ(ended.win, GetParam() == Ending::won);

    // Takes the collision below out of the grace of an earlier one, so it is the ended level that
    // ignores it and not the two-second rule.
    engine.runSeconds(2.5f);
    obj("Bus").getComponent<LifeScript>()->collide();  // the bus rolls into something
    sp().Lose();                                         // ... or into a forbidden obstacle
    reach(0);                                            // ... or into the stop
    engine.runSeconds(10.f);                             // and the player waits past the limit
    EXPECT_TRUE(snapshot() == ended);
    // The crash used up the only life; after the other endings the later collision leaves it
    // untouched.
    EXPECT_EQ(sp().life, GetParam() == Ending::crashed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndedLevel, ::testing::Values(Ending::won, Ending::crashed, Ending::timedOut));

// Every way to go on after a loss makes the level losable again.
TEST_F(StartPoint, GoingOnAfterALossMakesCollisionsCountAgain) {
    // The ways to go on are held as member function pointers, so one sequence of loss,
    // continuation and second loss serves all three.
    struct Case {
        const char* name;
        void (StartPointScript::*goOn)();
    } cases[] = {{"ResetGame", &StartPointScript::ResetGame},
                 {"GameVideoCallBack", &StartPointScript::GameVideoCallBack},
                 {"GiveExtraTime", &StartPointScript::GiveExtraTime}};
    for (const Case& c : cases) {
        // Both the log and the level are renewed for each case, so the counts of 1 and 2 belong to
        // that case alone.
        logs.clear();
        load({.life = 2, .time = 100.f});
        engine.runSeconds(2.5f);
        sp().collide();
        engine.runSeconds(2.5f);
        sp().collide();
        ASSERT_EQ(logs.count("kaybettin"), 1u) << c.name;
        (sp().*c.goOn)();
        engine.runSeconds(2.5f);
        sp().collide();
        // After a refill two lives stand against the collisions, so the first leaves one and a
        // second is needed to lose.
        if (sp().life > 0) {  // GiveExtraTime alone refills nothing: the next collision loses
            engine.runSeconds(2.5f);
            sp().collide();
        }
        EXPECT_EQ(logs.count("kaybettin"), 2u) << c.name;
        EXPECT_TRUE(active("Canvas/Lose")) << c.name;
    }
}

TEST_F(StartPoint, ALimitPassedWhileLostByACrashEndsTheLevelOnTimeAfterResetGame) {
    load({.life = 1, .time = 10.f});
    engine.runSeconds(2.5f);
    sp().collide();
    // The clock now stands at about 12.5 s, past the limit of 10 s, while the crash panel stays as
    // it was.
    engine.runSeconds(10.f);  // the limit passes on the crash panel
    EXPECT_FALSE(logs.has("Suren bitti yavrum  "));
    EXPECT_TRUE(active("Canvas/Lose/Crash/Message"));
    sp().ResetGame();
    EXPECT_EQ(textOf("Canvas/Lifes"), "0/1");
    // The 30 s count from ResetGame because the limit has already passed. Counted from the old
    // limit they would end at 40 s, about 27.5 s from here and within this stretch.
    engine.runSeconds(29.8f);
    EXPECT_EQ(logs.count("kaybettin"), 1u);
    engine.runSeconds(0.4f);
    EXPECT_EQ(logs.count("Suren bitti yavrum  "), 1u);
    EXPECT_EQ(logs.count("kaybettin"), 2u);
    EXPECT_TRUE(active("Canvas/Lose/TimesUp/Message"));
    EXPECT_EQ(calls("OnPanelCha"), 2);
}

TEST_F(StartPoint, LevelWithoutLivesOrDisplayStillRefillsAndCollisionsCostNothing) {
    Json scene = levelScene({});
    // Reaches the controller by position, as levelScene places it: the first object's second
    // component. Without the path the script has no life display to write to.
    scene["objects"][0]["components"][1]["fields"].erase("lifetext");
    loadJson(scene);
    EXPECT_EQ(obj("Bus").getComponent<LifeScript>(), nullptr);
    // Both calls refill lives and would update the display; with neither present they must still
    // run through and leave life at 0.
    sp().GameVideoCallBack();
    sp().ResetGame();
    EXPECT_EQ(sp().life, 0);
}

TEST_F(StartPoint, StopsAdvanceInSequenceIgnoringOtherAndDisabledStops) {
    load({});
    engine.runSeconds(1.1f);
    // Called directly with stop 1 while stop 0 is current, so the index must not move.
    sp().NextStop(stop(1), area(1));  // not the current stop
    EXPECT_EQ(sp().busStopIndex, 0);
    // Now the right stop reports, but disabled; this shows that being current is not enough to
    // advance.
    stop(0).enabled = false;
    reach(0);
    EXPECT_EQ(sp().busStopIndex, 0);
    stop(0).enabled = true;

    reach(0);
    EXPECT_EQ(sp().busStopIndex, 1);
    EXPECT_FALSE(active("Stop0"));
    EXPECT_FALSE(stop(0).enabled);
    EXPECT_TRUE(area(0).closed);
    EXPECT_TRUE(active("Stop1"));
    EXPECT_TRUE(stop(1).enabled);
    EXPECT_FALSE(area(1).disabled);
    // The number in the message is the index of the new stop, not of the one just served.
    EXPECT_TRUE(logs.has("Sonraki durağa başarıyla geçtik : 1"));

    reach(1);
    EXPECT_TRUE(logs.has("Sonraki durağa başarıyla geçtik : 2"));
    EXPECT_FALSE(logs.has("kazandın"));
    reach(2);
    // On the last stop the index stays at 2 instead of running past the end of the list; the win
    // takes the place of an advance.
    EXPECT_EQ(sp().busStopIndex, 2);
    EXPECT_TRUE(logs.has("kazandın"));
    EXPECT_TRUE(active("Canvas/Win"));
}

// Winning pays gain x GoldRate and opens the level after the one in "LoadingLevel", unless that is
// the last level, unknown, or listed among the levels never opened by a win.
struct WinCase {
    std::string loading;
    std::string opens;  ///< "" when nothing opens
};
inline std::ostream& operator<<(std::ostream& os, const WinCase& c) { return os << "LoadingLevel \"" << c.loading << "\""; }
class WinOpens : public StartPoint, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinOpens, NextLevelAndTheInterstitialOnlyWhenOneOpens) {
    const WinCase& c = GetParam();
    // The name of the level being played is read from the store, so it is set before the level is
    // loaded.
    engine.store().setString("LoadingLevel", c.loading);
    Database::Instance().GoldRate(3);
    load({.gain = 100, .stops = 1});
    int goldBefore = Database::Instance().Gold();
    int levelsBefore = static_cast<int>(Database::Instance().Levels().size());
    engine.runSeconds(1.1f);
    reach(0);
    // 100 times the rate of 3 gives 300, measured as a difference so that gold already held does
    // not matter.
    EXPECT_EQ(Database::Instance().Gold(), goldBefore + 300);
    EXPECT_EQ(textOf("Canvas/Win/Gain"), "300");
    EXPECT_TRUE(active("Canvas/Win"));
    EXPECT_TRUE(obj("Bus/Sensor").getComponent<SensorScript>()->mute);
    if (c.opens.empty()) {
        EXPECT_EQ(static_cast<int>(Database::Instance().Levels().size()), levelsBefore);
        EXPECT_EQ(textOf("Canvas/Win/NewLevel"), "");
        EXPECT_EQ(calls("OnPanelCha"), 0);
    } else {
        EXPECT_TRUE(Database::Instance().CheckLevel(c.opens));
        EXPECT_EQ(textOf("Canvas/Win/NewLevel"), c.opens);
        // Compares the whole list, so the win may make no other host call than this one.
        EXPECT_EQ(hostCalls, std::vector<std::string>{"OnPanelCha"});
    }
}

// "FunMap3" and "FunMap4" differ only in their number, yet just the second opens its successor:
// counting up is not the whole rule.
INSTANTIATE_TEST_SUITE_P(Levels, WinOpens,
                         ::testing::Values(WinCase{"12", "13"}, WinCase{"70", ""}, WinCase{"FunMap3", ""}, WinCase{"FunMap4", "FunMap5"},
                                           WinCase{"FunMap20", ""}, WinCase{"nope", ""}));

TEST_F(StartPoint, AnAlreadyOpenNextLevelStillCountsAsOpened) {
    engine.store().setString("LoadingLevel", "12");
    // Opened in advance, so the win adds nothing new but must still show the level and ask for the
    // interstitial.
    Database::Instance().addLevel("13");
    load({.stops = 1});
    engine.runSeconds(1.1f);
    reach(0);
    EXPECT_EQ(textOf("Canvas/Win/NewLevel"), "13");
    EXPECT_EQ(calls("OnPanelCha"), 1);
}

TEST_F(StartPoint, SkipLevelOpensTheNextLevelButPaysNothing) {
    engine.store().setString("LoadingLevel", "12");
    load({.life = 1, .gain = 500});
    engine.runSeconds(2.5f);
    // The level is lost first, since skipping is tried from the lose panel: it has to hide that
    // panel before showing the win panel.
    sp().collide();
    ASSERT_TRUE(active("Canvas/Lose"));
    int gold = Database::Instance().Gold();
    sp().SkipLevel();
    EXPECT_TRUE(logs.has("### Level Skipping ###"));
    EXPECT_FALSE(active("Canvas/Lose"));
    EXPECT_TRUE(active("Canvas/Win"));
    EXPECT_EQ(textOf("Canvas/Win/Gain"), "0");
    EXPECT_EQ(Database::Instance().Gold(), gold);
    EXPECT_EQ(textOf("Canvas/Win/NewLevel"), "13");
    // The flag marks a win without pay, so it must be cleared once the skip is done.
    EXPECT_FALSE(sp().skipping);
}

TEST_F(StartPoint, FreeRoamStopsPayAtOnceAddTimeAndNeverRepeatTheStopJustReached) {
    // A fixed seed makes the drawn stops the same in each run, so the later check that all four
    // turn up cannot fail by chance.
    engine.random().seed(7);
    load({.time = 60.f, .gain = 100, .freeMap = true, .timeGain = 20, .stops = 4});
    // In free roam the configured gain moves to firstGain as the pay for each stop, while gain
    // restarts at 0 and sums up what was earned.
    EXPECT_EQ(sp().firstGain, 100);
    EXPECT_EQ(sp().gain, 0);
    engine.runSeconds(1.1f);
    std::set<int> drawn;
    for (int round = 1; round <= 30; ++round) {
        int reached = sp().busStopIndex;
        int gold = Database::Instance().Gold();
        // Read directly before the stop is reached, with no frame between it and the second
        // reading, so the difference is exactly the 20 s gained.
        float remaining = sp().getRemainingTime();
        reach(reached);
        int next = sp().busStopIndex;
        drawn.insert(next);
        EXPECT_NE(next, reached);
        EXPECT_EQ(Database::Instance().Gold(), gold + 100);
        EXPECT_NEAR(sp().getRemainingTime(), remaining + 20.f, 1e-3f);
        EXPECT_EQ(sp().gain, 100 * round);
        // The reached stop is out of play; the stop before the drawn one is hidden (none for 0).
        EXPECT_TRUE(area(reached).closed);
        EXPECT_FALSE(stop(reached).enabled);
        EXPECT_TRUE(active("Stop" + std::to_string(next)));
        if (next > 0) {
            EXPECT_FALSE(active("Stop" + std::to_string(next - 1)));
        }
        EXPECT_TRUE(logs.has("Sonraki durağa başarıyla geçtik : " + std::to_string(next)));
        // Each round uses 0.1 s and adds 20 s, so the limit cannot end the run during the thirty
        // rounds.
        engine.runSeconds(0.1f);
    }
    EXPECT_EQ(drawn.size(), 4u);
    EXPECT_FALSE(logs.has("kazandın"));
    sp().Lose();
    // Thirty stops at 100 each; the lose panel shows the sum and not the pay for one stop.
    EXPECT_EQ(textOf("Canvas/Lose/Gain"), "3000");
}

TEST_F(StartPoint, FreeRoamMapWithOneStopIsReportedAndItsStopPaysOnce) {
    load({.time = 60.f, .gain = 100, .freeMap = true, .timeGain = 20, .stops = 1});
    EXPECT_TRUE(logs.contains("a free-roam map needs at least two busStops, it has 1"));
    engine.runSeconds(1.1f);
    int gold = Database::Instance().Gold();
    // With a single stop no other can be drawn. The first report pays and closes the area, and the
    // second must pay nothing.
    reach(0);
    reach(0);
    EXPECT_EQ(Database::Instance().Gold(), gold + 100);
    EXPECT_TRUE(area(0).closed);
}

TEST_F(StartPoint, FreeRoamGoldIsFlushedToTheStore) {
    // Replaces the store before loading, so that the level's writes go through the recorder from
    // the start.
    testing_support::RecordingStore& store = testing_support::useRecordingStore(engine);
    load({.time = 60.f, .gain = 100, .freeMap = true, .timeGain = 20, .stops = 2});
    engine.runSeconds(1.1f);
    // Counted after the level has started, so flushes during loading do not enter the comparison;
    // one stop reached must flush exactly once.
    int before = store.flushes;
    reach(0);
    EXPECT_EQ(store.flushes, before + 1);
}

TEST_F(StartPoint, ActiveScriptIsEmptyInANewRunAndOnceTheLevelIsGone) {
    load({});
    ASSERT_TRUE(StartPointScript::activeScript);
    {
        // Created while the first level is still loaded: a new engine begins a new run, and the
        // script of the earlier one must no longer be seen through the static reference.
        platform::Engine fresh;
        EXPECT_FALSE(StartPointScript::activeScript);
    }
    load({});
    // Loading an empty scene removes the level and its controller, which must leave the reference
    // empty and not pointing at a destroyed script.
    engine.loadSceneFromJson(Json{{"objects", Json::array()}}, "0-MENU");
    EXPECT_FALSE(StartPointScript::activeScript);
}

}  // namespace
