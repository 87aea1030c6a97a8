/*
 * Draws small scenes into a test window and checks the pixels of the screenshot, read back from
 * its PNG, together with the renderer's frame figures and the log. The window is opened on a new
 * engine before a scene is loaded or a program is built. Most tests then load the same tiny scene,
 * whose layout matches the 160 x 120 window, so positions in the JSON can be checked as pixel
 * positions. Two tests point the folder of kept shader programs at an empty scratch folder first,
 * so whether a program is compiled or loaded depends on that test alone.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <vector>
#include <fstream>
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/gl/program.h"
#include "platform/gl/renderer.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/sdl/test_window.h"
#include "render_fixture.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// Channels are held as int, so they compare without conversions and a failed check prints numbers
// instead of characters.
struct Pixel {
    int r, g, b;
};

/// A PNG read back from disk, as a player would see it (row 0 at the top).
struct Picture {
    int width = 0, height = 0;
    // Null when the file could not be read, so check it or the size before calling at(). The
    // memory comes from stb_image and has to go back through its own free function.
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};

    explicit Picture(const std::filesystem::path& png) {
        int comp = 0;
        // The last argument asks for three channels whatever the file holds, which at() relies on;
        // `comp` receives the file's own count and is not used.
        data.reset(stbi_load(png.c_str(), &width, &height, &comp, 3));
    }
    // There is no range check. In a picture 160 wide, pixel (80, 60) starts at byte (60 * 160 +
    // 80) * 3 = 29040.
    Pixel at(int x, int y) const {
        const unsigned char* p = data.get() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {p[0], p[1], p[2]};
    }
    // The right and bottom limits are not included, so neighbouring rectangles share no pixel. The
    // threshold of 200 also takes in slightly softened letter edges.
    int countWhite(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Pixel p = at(x, y);
                n += p.r > 200 && p.g > 200 && p.b > 200;
            }
        return n;
    }
};

// A red box 5 m in front of the camera, a white label in the upper-left corner of the screen.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 1, -5], "components": [
    {"type": "Camera", "fields": {"backgroundColor": [0, 0, 1], "clearFlags": "SolidColor"}}]},
  {"name": "Box", "position": [0, 1, 0], "components": [
    {"type": "MeshFilter", "fields": {"shape": "Box", "size": [2, 2, 2]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"name": "Paint", "color": [1, 0, 0]}]}}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [160, 120]}}], "children": [
    {"name": "Label", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "offsetMin": [4, -44], "offsetMax": [76, -4]}},
      {"type": "Text", "fields": {"text": "HI", "fontSize": 30, "color": [1, 1, 1]}}]}]}]})";

/// The first frame of kScene, read back from `png`; empty when it could not be drawn.
Picture firstFrameOfTinyScene(Engine& engine, Window& window, const std::filesystem::path& png) {
    if (!engine.loadSceneFromJson(Json::parse(kScene), "Tiny")) {
        ADD_FAILURE() << "the tiny scene does not load";
        // An empty path cannot be loaded, so the caller gets a picture without data and has to
        // stop there.
        return Picture(std::filesystem::path());
    }
    engine.frame(1.f / 60.f);
    if (!window.screenshot(png)) {
        ADD_FAILURE() << "no screenshot";
        return Picture(std::filesystem::path());
    }
    return Picture(png);
}

using Render = RenderFixture;

/// Programs kept in a scratch folder for the test's length, then the usual folder again.
struct ScratchProgramCache {
    std::filesystem::path dir;
    // Set before the constructor's body runs, so it still holds the folder in use before the
    // scratch one.
    std::filesystem::path before = gl::programCacheDir();
    ScratchProgramCache() {
        std::string pattern = (std::filesystem::temp_directory_path() / "busgame-programs-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in `pattern`. When it fails `dir` stays
        // empty, which the tests check first.
        if (::mkdtemp(pattern.data())) dir = pattern;
        gl::setProgramCacheDir(dir);
    }
    ~ScratchProgramCache() {
        // The old folder is put back before the scratch one is deleted, so the cache never points
        // at a folder that is gone.
        gl::setProgramCacheDir(before);
        // With an error code remove_all reports a failure here instead of throwing out of a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::vector<std::filesystem::path> files(const std::string& prefix) const {
        std::vector<std::filesystem::path> out;
        // Throws when the folder does not exist, one more reason for the tests to check `dir`
        // first.
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
        return out;
    }
};

TEST_F(Render, AKeptProgramIsLoadedOnlyForTheSameSourcesAndADamagedOneIsCompiledAgain) {
    // Comes before the window, so that programs built from then on land in the scratch folder, and
    // outlives it.
    ScratchProgramCache cache;
    ASSERT_FALSE(cache.dir.empty());
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 32, 32);
    const char* vertex = "layout(location = 0) in vec2 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 0.0, 1.0); }\n";
    const char* red = "uniform float uLevel;\nout vec4 fragColor;\nvoid main() { fragColor = vec4(uLevel, 0.0, 0.0, 1.0); }\n";
    const char* green = "uniform float uLevel;\nout vec4 fragColor;\nvoid main() { fragColor = vec4(0.0, uLevel, 0.0, 1.0); }\n";

    gl::Program first;
    ASSERT_TRUE(first.build("probe", vertex, red));
    EXPECT_FALSE(first.fromCache());
    const auto kept = cache.files("probe-");
    ASSERT_EQ(kept.size(), 1u);
    gl::Program again;
    ASSERT_TRUE(again.build("probe", vertex, red));
    if (!again.fromCache()) GTEST_SKIP() << "this driver hands out no program binaries it takes back";
    // A program loaded from its binary has to know its uniforms just like a compiled one.
    EXPECT_GE(again.uniform("uLevel"), 0);

    gl::Program other;
    ASSERT_TRUE(other.build("probe", vertex, green));
    EXPECT_FALSE(other.fromCache()) << "another source never gets a kept program";
    // Same name but different source: the second program is kept beside the first and does not
    // replace it.
    EXPECT_EQ(cache.files("probe-").size(), 2u);

    // Damage in the binary (the driver refuses it), a cut file, garbage: each compiled again and replaced.
    const std::string good = [&] {
        std::ifstream in(kept[0], std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    // The first variant keeps the file's length and changes only its last 40 bytes, so checking
    // the length would not reveal it. The other two are half the file and plain text.
    for (const std::string& bad : {good.substr(0, good.size() - 40) + std::string(40, '\x5a'), good.substr(0, good.size() / 2),
                                   std::string("not a program")}) {
        // The temporary stream is closed at the end of this statement, so the damage is on disk
        // before the next build reads the file.
        std::ofstream(kept[0], std::ios::binary | std::ios::trunc) << bad;
        gl::Program damaged;
        ASSERT_TRUE(damaged.build("probe", vertex, red));
        EXPECT_FALSE(damaged.fromCache());
        // Loading from the cache here proves that the build before it wrote a good file again.
        gl::Program mended;
        ASSERT_TRUE(mended.build("probe", vertex, red));
        EXPECT_TRUE(mended.fromCache());
    }
}

TEST_F(Render, TheRendererDrawsTheSamePictureFromItsKeptPrograms) {
    ScratchProgramCache cache;
    ASSERT_FALSE(cache.dir.empty());
    std::vector<std::string> pictures;
    // The first start finds an empty folder and compiles; the second has a new engine and window
    // and finds what the first one left.
    for (int start = 0; start < 2; ++start) {
        Engine engine;
        OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
        const Picture shot = firstFrameOfTinyScene(engine, *window, png);
        ASSERT_TRUE(shot.data);
        // The pixels are copied because `shot` goes away at the end of the round: 160 * 120 * 3 =
        // 57600 bytes.
        pictures.emplace_back(reinterpret_cast<const char*>(shot.data.get()), static_cast<size_t>(shot.width * shot.height * 3));
        if (start == 0) {
            EXPECT_FALSE(cache.files("ui-").empty()) << "the UI's program is kept";
        }
    }
    // Compared inside EXPECT_TRUE so that a failure does not print both pictures byte by byte.
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

TEST_F(Render, ShowsTheBoxThroughTheCameraAndTheTextOnTop) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
    const Picture shot = firstFrameOfTinyScene(engine, *window, png);
    // at() does not check its range, so a missing or wrongly sized picture has to stop the test
    // here.
    ASSERT_EQ(shot.width, 160);
    ASSERT_EQ(shot.height, 120);

    Pixel centre = shot.at(80, 60);
    // The box is straight ahead of the camera. Its red is checked only roughly, which leaves room
    // for shading.
    EXPECT_GT(centre.r, 100);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);
    Pixel corner = shot.at(155, 115);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.b, 255) << "the camera's background colour";
    // The label's letters are white in its rectangle (top-left, 4..76 x 4..44) and nowhere else.
    EXPECT_GT(shot.countWhite(4, 4, 76, 44), 60);
    // The label ends at row 44, so the search starts a few rows lower and covers the full width.
    EXPECT_EQ(shot.countWhite(0, 50, 160, 120), 0);

    // A hidden renderer leaves the background; no camera leaves black.
    engine.find("Box")->getComponent<MeshRenderer>()->visible = false;
    // No engine frame runs after the change: taking the screenshot draws the scene as it now
    // stands.
    ASSERT_TRUE(window->screenshot(png));
    Picture hidden(png);
    EXPECT_EQ(hidden.at(80, 60).b, 255);
    engine.find("Main Camera")->setActive(false);
    ASSERT_TRUE(window->screenshot(png));
    Picture dark(png);
    EXPECT_EQ(dark.at(80, 60).b, 0);
    EXPECT_GT(dark.countWhite(4, 4, 76, 44), 60) << "the UI is drawn without a camera";
}

// A menu's opaque backdrop over the whole screen hides the 3D view: it is not drawn at all (nor its
// shaders set up); a panel that leaves any of the screen uncovered, or lets it show through, is
// drawn over the view as before.
TEST_F(Render, AnOpaquePanelOverTheWholeScreenLeavesNoViewToDraw) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
    // The same scene with a backdrop stretched over the screen under the label.
    std::string scene = kScene;
    const std::string label = R"({"name": "Label")";
    // Put in just before the label among the canvas's children, so the backdrop is drawn first and
    // the label over it.
    scene.insert(scene.find(label), R"({"name": "Backdrop", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}, {"type": "Image"}]}, )");
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(scene), "Tiny"));
    // Stays valid through the loop because the cases change this one image and never reload the
    // scene.
    Image* image = engine.find("Backdrop")->getComponent<Image>();
    engine.frame(1.f / 60.f);

    struct Case {
        const char* name;
        Color color;
        float fill;
        bool covered;
    };
    // The expected blue at pixel (158, 118) follows from these values. Half-transparent green over
    // blue leaves about 128 of 255. A fill of 0.95 ends at column 152 of 160, or row 114 of 120,
    // so the pixel is uncovered and keeps the full 255.
    const Case cases[] = {{"opaque", {0, 1, 0, 1}, 1, true}, {"see_through", {0, 1, 0, 0.5f}, 1, false}, {"part_filled", {0, 1, 0, 1}, 0.95f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->color = c.color;
        image->fillAmount = c.fill;
        ASSERT_TRUE(window->screenshot(png));
        // These figures belong to the frame drawn for the screenshot just taken, so they have to
        // be read after it.
        const gl::FrameStats& stats = window->renderer().lastFrame();
        EXPECT_EQ(stats.coveredByUi, c.covered);
        EXPECT_EQ(stats.camera, !c.covered);
        EXPECT_EQ(stats.meshes, c.covered ? 0 : 1);
        Picture shot(png);
        EXPECT_GT(shot.countWhite(4, 4, 76, 44), 60) << "the label is drawn over the panel";
        if (c.covered) EXPECT_EQ(shot.at(80, 60).g, 255) << "the panel, not the box behind it";
        else EXPECT_NEAR(shot.at(158, 118).b, c.fill < 1 ? 255 : 128, 2) << "the camera's background beside the panel or through it";
    }
}

// The CJK font is opened only when a text first needs it, and then draws like the first font.
TEST_F(Render, ChineseTextDrawsFromTheFontOpenedWhenFirstNeeded) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) GTEST_SKIP() << "WenQuanYi Micro Hei is not installed";
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kScene), "Tiny"));
    Text* label = engine.find("Label")->getComponent<Text>();
    engine.frame(1.f / 60.f);
    // Capturing starts only after a frame with the Latin text, so the message looked for below has
    // to come from the changed label.
    LogCapture logs;
    label->text = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
    ASSERT_TRUE(window->screenshot(png));
    EXPECT_TRUE(logs.contains("wqy-microhei.ttc\" opened for a character the fonts before it lack"));
    Picture shot(png);
    EXPECT_GT(shot.countWhite(4, 4, 76, 44), 60) << "two Chinese characters in the label's rectangle";
    EXPECT_EQ(shot.countWhite(0, 50, 160, 120), 0);
}

TEST_F(Render, ScreenshotToAFolderThatDoesNotExistFails) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 32, 32);
    LogCapture logs;
    // The failure comes back as false with a line in the log, and the test goes on without an
    // exception.
    EXPECT_FALSE(window->screenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(logs.has("screenshot \"/nonexistent-folder/shot.png\" cannot be written"));
}

}  // namespace
