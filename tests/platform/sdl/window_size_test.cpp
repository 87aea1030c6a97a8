// The window's kept size: read back as written, refused when it does not read as one, and shrunk
// to fit small displays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/log.h"
#include "platform/sdl/window_size.h"

namespace {

using platform::sdl::fitToDisplay;
using platform::sdl::readWindowSize;
using platform::sdl::WindowSize;
using platform::sdl::writeWindowSize;

// Gives each test a fresh folder and removes it afterwards, so no test reads a size that another
// one kept.
class KeptSize : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X's in place with the name it picked.
        char tmpl[] = "/tmp/busgame-window-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // file is read.
    void write(const std::string& text) { std::ofstream(dir / "window.txt") << text; }
    std::filesystem::path dir;
    platform::LogCapture logs;
};

TEST_F(KeptSize, ReadsBackWhatWasWrittenAndRefusesWhatIsNotASize) {
    EXPECT_EQ(readWindowSize(dir / "window.txt"), std::nullopt) << "none kept yet";
    ASSERT_TRUE(writeWindowSize(dir / "window.txt", {1000, 600, true}));
    EXPECT_EQ(readWindowSize(dir / "window.txt"), (WindowSize{1000, 600, true}));
    EXPECT_FALSE(std::filesystem::exists(dir / "window.txt.tmp"));

    // In turn: nothing, words, a missing height, a size too small, one too large and a negative
    // one.
    for (const char* bad : {"", "wide tall", "1000", "10 10 0", "100000 600 0", "-1280 720 0"}) {
        write(bad);
        EXPECT_EQ(readWindowSize(dir / "window.txt"), std::nullopt) << '"' << bad << '"';
    }
    EXPECT_TRUE(logs.contains("window.txt")) << "the warning names the file";
    // A write that cannot be made is reported by the result, not thrown.
    EXPECT_FALSE(writeWindowSize(dir / "no-such-folder" / "window.txt", {}));
}

TEST(FitToDisplay, ShrinksKeepingTheShapeAndLeavesWhatFits) {
    // The width limits: 720 is nine tenths of 800, and the same factor 0.5625 turns 720 into 405.
    EXPECT_EQ(fitToDisplay({1280, 720, false}, 800, 600), (WindowSize{720, 405, false}));
    EXPECT_EQ(fitToDisplay({1280, 720, false}, 1920, 1080), (WindowSize{1280, 720, false}));
    // The least size wins over fitting, so the result is larger than this display. The third field
    // passes through unchanged.
    EXPECT_EQ(fitToDisplay({1280, 720, true}, 200, 100), (WindowSize{320, 180, true})) << "never below the least size";
    EXPECT_EQ(fitToDisplay({1280, 720, false}, 0, 0), (WindowSize{1280, 720, false})) << "no display size known";
}

}  // namespace
