// The game's pictures of itself, from the command line and from a scenario step, drawn offscreen
// as in CI (no display at all); and the stamp of when a run's last frame was done.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/game.h"
#include "app/scenario/scenario.h"

namespace {

namespace fs = std::filesystem;

// Summary of a picture, enough to tell a drawn scene from a blank one.
struct Png {
    int width = 0, height = 0;
    std::set<uint32_t> colours;  ///< distinct colours of a coarse sample
};

// A file that cannot be read gives no colours, so the colour checks fail instead of crashing.
Png readPng(const fs::path& file) {
    Png p;
    int comp = 0;
    // The final 3 asks for RGB whatever the file holds, hence the step of 3 bytes per pixel below.
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &comp, 3);
    if (!data) return p;
    // Every eighth pixel both ways: 160 × 90 = 14400 samples for 1280 × 720.
    for (int y = 0; y < p.height; y += 8)
        for (int x = 0; x < p.width; x += 8) {
            const unsigned char* px = data + (static_cast<size_t>(y) * p.width + x) * 3;
            // Packs red, green and blue into one number: 255, 128, 0 becomes 0xFF8000.
            p.colours.insert(static_cast<uint32_t>(px[0]) << 16 | px[1] << 8 | px[2]);
        }
    stbi_image_free(data);
    return p;
}

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        // No display, as in CI: the picture must still be drawn.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        dir = fs::temp_directory_path() / ("bg_shot_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    // Also removes the data directory, so the next test starts without this one's save.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(Screenshot, CommandLineWritesTheLastFrameOfTheRun) {
    app::Options o;
    o.frames = 30;
    o.dataDir = (dir / "data").string();
    o.screenshot = (dir / "menu.png").string();
    ASSERT_EQ(app::runGame(o), 0);
    const Png p = readPng(dir / "menu.png");
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
    EXPECT_GT(p.colours.size(), 8u) << "a drawn menu, not a cleared screen";
}

// The stamp is compared with the system clock in seconds since the epoch, read just before and
// after the run. It needs its fraction: cut to whole seconds it could fall below the first
// reading.
TEST_F(Screenshot, FrameStampIsTheTimeTheLastFrameWasDone) {
    app::Options o;
    o.frames = 3;
    o.dataDir = (dir / "data").string();
    o.screenshot = (dir / "menu.png").string();
    o.frameStamp = (dir / "stamp").string();
    const auto seconds = [] { return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(); };
    const double before = seconds();
    ASSERT_EQ(app::runGame(o), 0);
    const double after = seconds();
    // Stays 0 if the file is missing or unreadable, which fails the first comparison.
    double stamp = 0;
    std::ifstream(dir / "stamp") >> stamp;
    EXPECT_GT(stamp, before);
    EXPECT_LT(stamp, after);

    o.frameStamp = (dir / "no/such/dir/stamp").string();
    EXPECT_EQ(app::runGame(o), 0) << "a stamp that cannot be written costs the run nothing";
}

// Takes a picture before any scene is loaded and another two frames into the menu. The third goes
// to a missing directory and, unlike an unwritable stamp, makes the run return 1.
TEST_F(Screenshot, ScenarioStepDrawsTheStateOfThatMoment) {
    const fs::path scenario = dir / "s.json";
    const fs::path before = dir / "before.png", after = dir / "after.png";
    std::ofstream(scenario) << R"({"steps": [{"screenshot": ")" << before.string() << R"("}, {"scene": "0-MENU"}, {"frames": 2},
        {"screenshot": ")" << after.string() << R"("}, {"screenshot": ")" << (dir / "no/such/dir/x.png").string() << R"("}]})";
    std::ostringstream out, err;
    app::Options o;
    o.headless = true;
    EXPECT_EQ(app::runScenarioFile(scenario.string(), o, out, err), 1) << "the last picture cannot be written";
    EXPECT_NE(out.str().find(R"("event":"screenshot")"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("cannot be written"), std::string::npos);
    const Png empty = readPng(before), menu = readPng(after);
    EXPECT_EQ(menu.width, 1280);
    // Exactly 1 also shows that the file was written, since an unreadable one would give 0.
    EXPECT_EQ(empty.colours.size(), 1u) << "nothing loaded yet: one clear colour";
    EXPECT_GT(menu.colours.size(), 8u);
}

}  // namespace
