/*
 * Feeds argument lists to parseOptions and checks the options or the error text that come back.
 * Errors are compared whole, so a reworded message in the parser has to be changed here too.
 */
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

TEST(Options, ReadsTheGamesFlags) {
    auto r = app::parseOptions({"--frames", "120", "--data-dir", "/tmp/x", "--autoplay", "FunMap1", "--stops", "3", "--verbose"});
    // Fatal on purpose: the values dereferenced below are meaningful only if parsing succeeded.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.verbose);
    EXPECT_FALSE(app::parseOptions({}).options.verbose) << "normal play prints warnings and errors only";
    EXPECT_EQ(*r.options.frames, 120);
    EXPECT_EQ(*r.options.dataDir, "/tmp/x");
    EXPECT_EQ(*r.options.autoplayLevel, "FunMap1");
    EXPECT_EQ(*r.options.autoplayStops, 3);
    EXPECT_TRUE(r.options.headless) << "autoplay runs headless";
}

// "12x" shows that digits followed by other characters are refused, not read as 12. The two
// --frame-stamp cases cover both halves of its rule: one lacks --frames, the other has it but is
// an autoplay run.
TEST(Options, RejectsBadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "--frames needs a non-negative number, got \"-3\""},
        {{"--frames", "12x"}, "--frames needs a non-negative number, got \"12x\""},
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--autoplay", "1", "--scenario", "s.json"}, "--autoplay and --scenario cannot be combined"},
        {{"--scenario", "s.json", "--screenshot", "a.png"},
         "--screenshot goes with a plain run; a scenario takes its own with the step {\"screenshot\": FILE}"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--frame-stamp", "t.txt"}, "--frame-stamp goes with --frames N in a plain run"},
        {{"--frames", "2", "--frame-stamp", "t.txt", "--autoplay", "1"}, "--frame-stamp goes with --frames N in a plain run"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::parseOptions(c.args).error, c.error);
}

}  // namespace
