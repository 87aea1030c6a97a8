// The daily reward: which streak day a start on a given local day pays, the clock going back or
// far ahead, the fifth day's bus, and a panel that is configured wrong.
#include <algorithm>
#include <string>
#include <vector>

#include "rewards/DailyRewardSystem.h"
#include "rewards_fixture.h"

namespace rewardtest {
namespace {

// Gold for streak days 1 to 4, indexed by day minus one. Day 5 has no entry because it pays a bus.
constexpr int kGold[] = {100, 200, 300, 400};

// The defaults make a valid panel; other arguments build the ones that must be refused. Each
// button is listed by its path under "Daily", in day order.
Json dailyPanel(int buttonCount = 5, const std::string& bus = "jeep") {
    Json buttons = Json::array(), kids = Json::array();
    for (int i = 1; i <= buttonCount; ++i) {
        const std::string name = "Day" + std::to_string(i);
        kids.push_back(node(name, Json::array({comp("Button")})));
        buttons.push_back("Daily/" + name);
    }
    return Json::array({node("Daily", Json::array({comp("DailyRewardSystem", {{"day1_reward", kGold[0]},
                                                                              {"day2_reward", kGold[1]},
                                                                              {"day3_reward", kGold[2]},
                                                                              {"day4_reward", kGold[3]},
                                                                              {"big_reward", bus},
                                                                              {"buttons", buttons}})}),
                              kids)});
}

class DailyRewardTest : public RewardsFixture {
protected:
    // Calling db() here creates the database before startOn() moves the clock; otherwise the first
    // start of a test would also set its creation day.
    DailyRewardTest() { db(); }  // the database is made on day 0

    /// Starts the menu on local day `day` (0: the day the database was made); returns the streak
    /// day whose button is enabled, 0 when the panel hid.
    int startOn(int day) {
        // The clock must be set before the scene loads, because the reward is decided during that
        // start. Each call loads the panel anew, so a streak can carry over only through data kept
        // outside the scene.
        engine.localClock().setFixed(dayTicks(day));
        EXPECT_TRUE(play(dailyPanel()));
        // A hidden panel means nothing was paid, so its buttons are not looked at.
        if (!shown("Daily")) return 0;
        int enabled = 0;
        for (int i = 1; i <= 5; ++i)
            if (get<platform::Button>("Daily/Day" + std::to_string(i)).interactable) {
                // Checked before the value is overwritten, so a second enabled button fails the
                // test instead of silently replacing the first.
                EXPECT_EQ(enabled, 0) << "one button at most";
                enabled = i;
            }
        return enabled;
    }
};

// The two lists are read by the same index and must be equally long.
struct StreakCase {
    // Describes the case for the reader; the generated test name uses the case's index instead.
    const char* what;
    std::vector<int> days;  ///< local days of the starts, 0 = the day the database was made
    std::vector<int> paid;  ///< streak day paid by each start, 0 = none (panel hidden)
};

class DailyStreakTest : public DailyRewardTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(DailyStreakTest, EachStartPaysTheStreakDayOfItsCalendarDay) {
    const StreakCase& c = GetParam();
    const size_t busses = db().Busses().size();
    int gold = db().Gold();
    for (size_t i = 0; i < c.days.size(); ++i) {
        EXPECT_EQ(startOn(c.days[i]), c.paid[i]) << "start " << i;
        // Only days 1 to 4 add gold; 0 and 5 leave the expected balance alone. The streak 1, 2, 1,
        // 2 adds 100 + 200 + 100 + 200 = 600.
        if (c.paid[i] >= 1 && c.paid[i] <= 4) gold += kGold[c.paid[i] - 1];
        EXPECT_EQ(db().Gold(), gold) << "start " << i;
    }
    const bool fifth = std::find(c.paid.begin(), c.paid.end(), 5) != c.paid.end();
    EXPECT_EQ(db().CheckBus("jeep"), fifth);
    // The list grows by one at most, which also catches a bus added twice.
    EXPECT_EQ(db().Busses().size(), busses + (fifth ? 1 : 0));
}

// The first case shows the cycle: days 0 to 4 pay 1 to 5, day 5 pays nothing and day 6 pays day 1
// again. In the second, day 3 comes two days after day 1, so the streak restarts.
INSTANTIATE_TEST_SUITE_P(
    Streaks, DailyStreakTest,
    ::testing::Values(StreakCase{"five days, the sixth pays nothing, the seventh begins again", {0, 1, 2, 3, 4, 5, 6},
                                 {1, 2, 3, 4, 5, 0, 1}},
                      StreakCase{"a missed day begins again at day 1", {0, 1, 3, 4}, {1, 2, 1, 2}},
                      StreakCase{"a second start on one day pays nothing", {0, 0, 1, 1}, {1, 0, 2, 0}},
                      StreakCase{"the first run a month after the database was made", {30, 31}, {1, 2}}),
    [](const ::testing::TestParamInfo<StreakCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(DailyRewardTest, TheFifthDayBusAlreadyOwnedPaysNothingMoreButCountsAsPaid) {
    db().addBus("jeep");
    // Four starts on consecutive days pay streak days 1 to 4, so the start on day 4 is the fifth
    // and meets the bus already owned.
    for (int day = 0; day < 4; ++day) startOn(day);
    const int gold = db().Gold();
    const auto busses = db().Busses();
    EXPECT_EQ(startOn(4), 5);
    EXPECT_EQ(db().Gold(), gold);
    EXPECT_EQ(db().Busses(), busses);
    // The day is recorded although no bus was added; without that, the second start on the same
    // day would try to pay again.
    EXPECT_EQ(db().DailyRewardGiven(), Database::Today());
    EXPECT_EQ(startOn(4), 0) << "paid today";
}

TEST_F(DailyRewardTest, AClockSetBackPaysNothingAndRecordsNothing) {
    startOn(10);  // a streak begins on day 10
    startOn(11);
    const int gold = db().Gold();
    for (int day : {9, 3, 10}) {  // before the streak began; before the day last paid
        EXPECT_EQ(startOn(day), 0) << "day " << day;
        EXPECT_EQ(db().Gold(), gold) << "day " << day;
        // Today() follows the clock that was set back, so adding the difference gives the number
        // of day 11, the last day paid. On day 9 that is today plus 2.
        EXPECT_EQ(db().DailyRewardGiven(), Database::Today() + (11 - day)) << "day " << day;
    }
    // Day 12 directly follows day 11, so the three refused starts in between have not broken the
    // streak.
    EXPECT_EQ(startOn(12), 3) << "the streak goes on once the clock is right again";
}

TEST_F(DailyRewardTest, AClockFarAheadPaysDayOneWithItsOwnDayNumber) {
    engine.localClock().setFixed(platform::ticksFromDate({9999, 12, 31, 23, 59, 59}));
    ASSERT_TRUE(play(dailyPanel()));
    EXPECT_TRUE(get<platform::Button>("Daily/Day1").interactable);
    EXPECT_EQ(db().DailyRewardGiven(), 3652058) << "days from 0001-01-01 to 9999-12-31";
    // A lower bound is enough, because the balance before this start is not read.
    EXPECT_GE(db().Gold(), kGold[0]);
}

TEST_F(DailyRewardTest, TheLogNamesTheFirstDaysGoldWhateverTheDay) {
    startOn(0);
    startOn(1);
    // The second start pays 200 but still logs 100, so the line must appear once for each start
    // with the first day's amount.
    EXPECT_EQ(logs.count("Reward gvng for:100"), 2u);
}

TEST_F(DailyRewardTest, AMisconfiguredPanelIsRefusedAtLoadNamingFileObjectAndField) {
    struct Case {
        Json scene;
        const char* field;
        const char* says;
    };
    // One case has four buttons where five are needed, the other names a bus that is not accepted.
    // Each differs from the valid panel in a single field, so the field named in the message is
    // certain.
    const Case cases[] = {{dailyPanel(4), "buttons", "4 buttons"}, {dailyPanel(5, "rocket"), "big_reward", "\"rocket\""}};
    for (const Case& c : cases) {
        // Without clearing, messages from the previous case could satisfy the search for this one.
        logs.clear();
        EXPECT_FALSE(play(c.scene));
        // The lines are joined because the parts may be spread over more than one message.
        std::string all;
        for (const auto& l : logs.texts()) all += l + "\n";
        for (const char* part : {"rewards-test.json", "Daily", "DailyRewardSystem", c.field, c.says})
            EXPECT_NE(all.find(part), std::string::npos) << part << " in:\n" << all;
    }
}

TEST_F(DailyRewardTest, APanelBuiltWithoutItsButtonsHidesAndPaysNothing) {
    platform::GameObject& panel = engine.createObject("Daily");
    // Built in code, the component skips the scene loader that refuses a bad panel, so it has to
    // notice the missing buttons by itself in its first frame. The bus is set so that the buttons
    // are the missing field.
    panel.addComponent<DailyRewardSystem>()->big_reward = "jeep";
    const int gold = db().Gold();
    frames(1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(db().Gold(), gold);
    // 0 means that no reward day has been recorded yet.
    EXPECT_EQ(db().DailyRewardGiven(), 0);
    EXPECT_TRUE(logs.contains("field \"buttons\""));
}

}  // namespace
}  // namespace rewardtest
