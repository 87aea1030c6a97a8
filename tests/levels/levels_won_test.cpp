// Every level of the level table is won by the autopilot, driving only through the pedals and the
// steering, from a fresh save: each stop is reached in order, the win pays the level's gold and
// opens the next level; a time limit leaves the autopilot a 30 % margin. A free-roam map counts
// as won after six stops, each paying at once. A stop reached in reverse is backed into: the bus
// faces the way the stop does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/autoplay.h"
#include "app/register_types.h"
#include "data/Database.h"
#include "data/level_catalog.h"
#include "level_table.h"
#include "shared_content.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

/// A level of the table, played with the bus of a fresh save or with the longest bus of the
/// catalogue (the hardest to place).
struct LevelCase {
    leveltest::LevelRow row;
    int bus = -1;  ///< index in the catalogue; -1: the fresh save's bus
};

std::vector<LevelCase> levelCases() {
    std::vector<LevelCase> cases;
    int longest = leveltest::longestBus();
    for (const auto& row : leveltest::levelRows()) {
        cases.push_back({row, -1});
        cases.push_back({row, longest});
    }
    return cases;
}

class LevelWon : public ::testing::TestWithParam<LevelCase> {
protected:
    static void SetUpTestSuite() { app::registerAllTypes(); }
};

std::string expectedOpened(const std::string& level) { return std::string(playerdata::levelOpenedByWinning(level).value_or("")); }

TEST_P(LevelWon, ByTheAutopilot) {
    const leveltest::LevelRow& row = GetParam().row;
    platform::Engine engine;
    leveltest::shareContent(engine);
    platform::LogCapture logs;
    if (GetParam().bus >= 0) Database::Instance().CurrentBus(GetParam().bus);
    engine.random().seed(7);  // a free-roam map draws its stops: the same draws on every run
    std::string lines;
    app::AutoplaySettings settings;
    settings.freeRoamStops = 6;
    settings.onLine = [&lines](const std::string& l) { lines += l + "\n"; };
    app::AutoplayReport r = app::autoplayLevel(engine, row.name, settings);
    SCOPED_TRACE(lines);
    ASSERT_TRUE(r.ok()) << r.detail;
    if (row.freeRoam) {
        EXPECT_EQ(r.outcome, app::AutoplayReport::Outcome::StopsReached);
        EXPECT_EQ(r.stopTimes.size(), static_cast<size_t>(settings.freeRoamStops));
        EXPECT_EQ(r.goldPaid, row.gain * settings.freeRoamStops) << "each stop pays at once";
    } else {
        EXPECT_EQ(r.outcome, app::AutoplayReport::Outcome::Won);
        EXPECT_EQ(r.stopTimes.size(), static_cast<size_t>(row.stops));
        EXPECT_EQ(r.goldPaid, row.gain);
        EXPECT_EQ(r.levelOpened, expectedOpened(row.name));
        if (row.time > 0) {
            EXPECT_LE(r.endTime * 1.3f, row.time) << "a time limit leaves the autopilot's own time a 30 % margin";
        }
    }
    EXPECT_EQ(r.collisions, 0) << "the autopilot drives without touching anything";
    for (auto [stop, heading] : row.reversed) {
        ASSERT_LT(static_cast<size_t>(stop), r.stopHeadings.size());
        float off = std::fmod(std::fabs(r.stopHeadings[static_cast<size_t>(stop)] - heading), 360.f);
        EXPECT_LT(std::min(off, 360.f - off), 30.f) << "stop " << stop + 1 << " is reached backing in, facing its heading";
    }
    for (size_t i = 1; i < r.stopTimes.size(); ++i) EXPECT_GT(r.stopTimes[i], r.stopTimes[i - 1]);
    EXPECT_FALSE(logs.contains("kaybettin"));
}

INSTANTIATE_TEST_SUITE_P(Table, LevelWon, ::testing::ValuesIn(levelCases()), [](const ::testing::TestParamInfo<LevelCase>& info) {
    return "level_" + info.param.row.name + (info.param.bus >= 0 ? "_longestBus" : "");
});

}  // namespace
