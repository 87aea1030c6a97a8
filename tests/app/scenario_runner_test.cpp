/*
 * Plays small JSON scenarios through app::runScenarioFile and judges them by exit code, error text
 * and trace. Each scenario is written to a temporary file, run headless with its streams captured,
 * and its output is parsed as one JSON object per line. Across these tests the exit code is 2 for
 * a file that is refused, 1 for a run in which a check failed and 0 for success.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/scenario/scenario.h"
#include "app/scenario/steps.h"

namespace {

struct Played {
    int rc;
    std::string out, err;
};

Played runScenario(const std::string& json) {
    // The process id keeps test processes running side by side from overwriting each other's file.
    auto file = std::filesystem::temp_directory_path() / ("bg_scenario_" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the runner opens it.
    std::ofstream(file) << json;
    std::ostringstream out, err;
    app::Options o;
    o.headless = true;
    int rc = app::runScenarioFile(file.string(), o, out, err);
    std::filesystem::remove(file);
    return {rc, out.str(), err.str()};
}

// Parsing throws on a line that is not complete JSON, so stray text in the trace fails the calling
// test.
std::vector<nlohmann::json> lines(const std::string& out) {
    std::vector<nlohmann::json> v;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) v.push_back(nlohmann::json::parse(l));
    return v;
}

// Messages are matched as fragments of the error text. In the 1e400 case, byte 28 is the last
// digit of the number, counted from 1. The scene 4294967296 is 2^32, which would turn into scene 0
// if it were cut to 32 bits instead of refused. The last file carries 1048576 filler characters,
// so its surrounding JSON takes it over 1 MiB.
TEST(ScenarioRunner, MalformedFilesExitTwoNamingTheStep) {
    struct Case {
        std::string json;
        const char* message;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"pace": "slow", "steps": []})", "\"pace\": expected \"fast\" or \"real\""},
        {R"({"steps": [{"frames": 1}, {"jump": 3}]})", "step 1: no verb"},
        {R"({"steps": [{"seconds": -1}]})", "step 0 (\"seconds\"): \"seconds\" must not be negative"},
        {R"({"steps": [{"expect": {"colour": "red"}}]})", "step 0 (\"expect\"): unknown condition \"colour\""},
        {R"({"steps": [{"call": "A", "component": "B"}]})", "step 0 (\"call\"): \"method\" must be a string"},
        {R"({"store": {"Gold": [1]}, "steps": []})", "\"store\": key \"Gold\": a store value is an integer, a number or a string"},
        {R"({"clock": "tomorrow", "steps": []})", "\"clock\": expected a local date and time"},
        {R"({"store": {}})", "\"steps\" is missing"},
        {R"({"steps": [{"screenshot": ""}]})", "step 0 (\"screenshot\"): \"screenshot\" is the path of a PNG file"},
        {R"({"steps": [{"frames": 1, "seconds": 1}]})", "step 0: two verbs in one step (\"frames\" and \"seconds\")"},
        {R"({"steps": [{"hold": "UP", "seconds": 1, "frames": 2}]})", "step 0: two verbs in one step (\"frames\" and \"hold\")"},
        {R"({"steps": [{"tap": "A", "timeout": 1}]})", "step 0 (\"tap\"): unknown key \"timeout\""},
        // Numbers the game cannot hold, nesting that would exhaust the stack, files beyond the cap.
        {R"({"steps": [{"seconds": 1e400}]})", "not valid JSON (byte 28: number overflow parsing '1e400')"},
        {R"({"steps": [{"seconds": 1e300}]})", "step 0 (\"seconds\"): \"seconds\" must be at most 1000000 seconds"},
        {R"({"steps": [{"until": {"scene": "A"}, "timeout": 1e300}]})", "step 0 (\"until\"): \"timeout\" must be at most"},
        {R"({"steps": [{"drive": {"throttle": 1e300, "seconds": 1}}]})", "step 0 (\"drive\"): \"throttle\" is beyond the range of a float"},
        {R"({"steps": [{"frames": 18446744073709551615}]})", "step 0 (\"frames\"): \"frames\" must be at most 60000000"},
        {R"({"steps": [{"scene": 4294967296}]})", "step 0 (\"scene\"): a scene position is an integer from 0 to 2147483647"},
        {R"({"steps": [{"scene": -1}]})", "step 0 (\"scene\"): a scene position is an integer from 0 to 2147483647"},
        {R"({"steps": [{"call": "A", "component": "B", "method": "C", "args": [3000000000]}]})", "an integer argument must fit in 32 bits"},
        {R"({"store": {"Speed": 1e39}, "steps": []})", "\"store\": key \"Speed\": number out of the range of a float"},
        {R"({"store": {"Gold": 18446744073709551615}, "steps": []})", "\"store\": key \"Gold\": integer out of the 32-bit range"},
        {R"({"steps": [{"expect": {"volume": 1e300}}]})", "condition \"volume\": the number is beyond the range of a float"},
        {R"({"steps": [{"expect": {"store": )" + std::string(300000, '[') + std::string(300000, ']') + "}}]}",
         "not valid JSON (nests deeper than 200 levels)"},
        {R"({"steps": [], "comment": ")" + std::string(1 << 20, 'x') + "\"}", "is larger than 1 MiB"},
    };
    for (const auto& c : cases) {
        Played r = runScenario(c.json);
        // Long cases are cut to 100 characters, or a failure would print hundreds of thousands of
        // brackets.
        EXPECT_EQ(r.rc, 2) << c.json.substr(0, 100);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "nothing runs for a malformed file";
    }
}

// Covers a whole run: the first expect holds, the second fails, and the run still goes on to its
// last step. The final trace line then reports the overall result together with the store.
TEST(ScenarioRunner, TracesStoreWritesExpectsAndTheEnd) {
    Played r = runScenario(R"({"store": {"Gold": 500, "Speed": 1.5, "Name": "bus"},
        "steps": [{"frames": 3}, {"write": {"Gold": 700}}, {"expect": {"store": {"Gold": 700, "Speed": 1.5, "Name": "bus"}}},
                  {"expect": {"store": {"Gold": 1}}}, {"seconds": 0.5}]})");
    EXPECT_EQ(r.rc, 1) << "one expect failed";
    auto l = lines(r.out);
    ASSERT_FALSE(l.empty());
    int stores = 0, expects = 0;
    for (auto& j : l) {
        // Fields common to the trace lines, whatever their event.
        EXPECT_TRUE(j.contains("frame") && j.contains("t") && j.contains("u") && j.contains("event")) << j.dump();
        if (j["event"] == "store") {
            ++stores;
            EXPECT_EQ(j["key"], "Gold");
            EXPECT_EQ(j["value"], 700);
        }
        if (j["event"] == "expect") {
            ++expects;
            if (expects == 2) {
                // The detail gives the value found, 700, not the 1 that was asked for.
                EXPECT_EQ(j["detail"], "store Gold is 700");
            }
        }
    }
    EXPECT_EQ(stores, 1) << "the initial store is not traced; the step's write is";
    EXPECT_EQ(expects, 2);
    EXPECT_EQ(l.back()["event"], "end");
    EXPECT_EQ(l.back()["ok"], false);
    EXPECT_EQ(l.back()["store"]["Gold"], 700);
    // 3/60 + 0.5 = 0.55, which leaves no time for the write and the two expects. One extra frame
    // would add about 0.017 and break the 0.001 tolerance.
    EXPECT_NEAR(l.back()["u"].get<double>(), 0.55, 0.001) << "3 frames + 0.5 s of 1/60 s frames";
}

TEST(ScenarioRunner, AHoldStepHoldsItsKeyForItsSeconds) {
    // "seconds" is a verb of its own and the hold's duration: the step is a hold.
    Played r = runScenario(R"({"steps": [{"hold": "UP", "seconds": 0.5}]})");
    ASSERT_EQ(r.rc, 0) << r.err;
    auto l = lines(r.out);
    // The first line must be the step and the last one the end, so a single line is not enough.
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0]["verb"], "hold");
    EXPECT_NEAR(l.back()["u"].get<double>(), 0.5, 0.001);
}

// The generated table must appear in the guide character for character. After a change to the
// steps, the text printed on failure can be pasted into the guide.
TEST(ScenarioRunner, TheGuideListsEveryStepAsTheProgramKnowsIt) {
    std::ifstream in(std::string(BUSGAME_SOURCE_DIR) + "/docs/scenarios.md");
    ASSERT_TRUE(in) << "docs/scenarios.md";
    std::stringstream guide;
    guide << in.rdbuf();
    const std::string table = app::scenario::stepsTable();
    EXPECT_NE(guide.str().find(table), std::string::npos) << "the table of steps in docs/scenarios.md should read:\n" << table;
}

// A timed-out until ends the run, unlike the failed expect above, after which the later steps
// still ran.
TEST(ScenarioRunner, UntilTimesOutAndStopsTheRun) {
    // Gold is written only by the second step, so the condition cannot come true within the 0.5 s.
    Played r = runScenario(R"({"steps": [{"until": {"store": {"Gold": 1}}, "timeout": 0.5}, {"write": {"Gold": 1}}]})");
    EXPECT_EQ(r.rc, 1);
    auto l = lines(r.out);
    bool timedOut = false, wrote = false;
    for (auto& j : l) {
        // The timeout is traced as an expect event and recognised by its detail text.
        if (j["event"] == "expect" && j["detail"].get<std::string>().find("timed out after 0.5 s") != std::string::npos) timedOut = true;
        // A store event would prove that the step after the timeout had run.
        if (j["event"] == "store") wrote = true;
    }
    EXPECT_TRUE(timedOut);
    EXPECT_FALSE(wrote);
}

}  // namespace
