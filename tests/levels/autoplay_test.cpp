// `--autoplay LEVEL`: the printed report and the exit status.
#include <gtest/gtest.h>

#include <sstream>

#include "app/autoplay.h"
#include "platform/log.h"

namespace {

// Runs one level headless and returns the exit status. `out` is replaced by the whole report, so
// one string can serve several calls; without `stops` the option stays empty.
int autoplay(const std::string& level, std::string& out, std::optional<int> stops = {}) {
    app::Options o;
    o.headless = true;
    o.autoplayLevel = level;
    o.autoplayStops = stops;
    std::ostringstream s;
    int status = app::runAutoplay(o, s);
    out = s.str();
    return status;
}

TEST(Autoplay, PrintsEachStopTheResultTheGoldAndTheLevelOpened) {
    std::string out;
    ASSERT_EQ(autoplay("1", out), 0) << out;
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> got;
    while (std::getline(lines, line)) got.push_back(line);
    // One opening line, three stops, then the win, the gold and the level opened make seven. The
    // assert ends the test here because `got` is indexed up to 6 below.
    ASSERT_EQ(got.size(), 7u) << out;
    EXPECT_EQ(got[0], "level 1 in \"1-ASIL BOLUM\" with the bus \"subaru\"");
    // `rfind` with position 0 can match only at the start of the line, so this is a prefix test
    // and whatever follows "reached at " may vary.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(got[i].rfind("stop " + std::to_string(i) + " reached at ", 0), 0u) << got[i];
    EXPECT_EQ(got[4].rfind("won at ", 0), 0u) << got[4];
    EXPECT_EQ(got[5], "gold paid: 100");
    EXPECT_EQ(got[6], "level opened: 2");
}

TEST(Autoplay, AFreeRoamMapEndsAfterTheStopsAsked) {
    std::string out;
    ASSERT_EQ(autoplay("FunMap1", out, 2), 0) << out;
    EXPECT_NE(out.find("stop 2 reached at "), std::string::npos) << out;
    EXPECT_EQ(out.find("stop 3 reached"), std::string::npos) << out;
    EXPECT_NE(out.find("2 stops reached at "), std::string::npos) << out;
    EXPECT_NE(out.find("gold paid: 100"), std::string::npos) << out;
}

TEST(Autoplay, NamesThatAreNotPlayableLevels) {
    platform::LogCapture quiet;
    std::string out;
    // Status 2 tells a wrong name from a played level, which gives 0.
    EXPECT_EQ(autoplay("99", out), 2);
    EXPECT_EQ(out, "\"99\" is not a level of the game\n");
    EXPECT_EQ(autoplay("funmap1", out), 2) << "names are case-sensitive";
}

}  // namespace
