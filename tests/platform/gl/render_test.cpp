#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/gl/renderer.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/sdl/test_window.h"
#include "render_fixture.h"
#include "platform/ui.h"

using namespace platform;

namespace {

struct Pixel {
    int r, g, b;
};

/// A PNG read back from disk, as a player would see it (row 0 at the top).
struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};

    explicit Picture(const std::filesystem::path& png) {
        int comp = 0;
        data.reset(stbi_load(png.c_str(), &width, &height, &comp, 3));
    }
    Pixel at(int x, int y) const {
        const unsigned char* p = data.get() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {p[0], p[1], p[2]};
    }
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

using Render = RenderFixture;

TEST_F(Render, ShowsTheBoxThroughTheCameraAndTheTextOnTop) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kScene), "Tiny"));
    engine.frame(1.f / 60.f);
    ASSERT_TRUE(window->screenshot(png));
    Picture shot(png);
    ASSERT_EQ(shot.width, 160);
    ASSERT_EQ(shot.height, 120);

    Pixel centre = shot.at(80, 60);
    EXPECT_GT(centre.r, 100);
    EXPECT_LT(centre.g, 30);
    EXPECT_LT(centre.b, 30);
    Pixel corner = shot.at(155, 115);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.b, 255) << "the camera's background colour";
    // The label's letters are white in its rectangle (top-left, 4..76 x 4..44) and nowhere else.
    EXPECT_GT(shot.countWhite(4, 4, 76, 44), 60);
    EXPECT_EQ(shot.countWhite(0, 50, 160, 120), 0);

    // A hidden renderer leaves the background; no camera leaves black.
    engine.find("Box")->getComponent<MeshRenderer>()->visible = false;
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
    scene.insert(scene.find(label), R"({"name": "Backdrop", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}}, {"type": "Image"}]}, )");
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(scene), "Tiny"));
    Image* image = engine.find("Backdrop")->getComponent<Image>();
    engine.frame(1.f / 60.f);

    struct Case {
        const char* name;
        Color color;
        float fill;
        bool covered;
    };
    const Case cases[] = {{"opaque", {0, 1, 0, 1}, 1, true}, {"see_through", {0, 1, 0, 0.5f}, 1, false}, {"part_filled", {0, 1, 0, 1}, 0.95f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->color = c.color;
        image->fillAmount = c.fill;
        ASSERT_TRUE(window->screenshot(png));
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
    EXPECT_FALSE(window->screenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(logs.has("screenshot \"/nonexistent-folder/shot.png\" cannot be written"));
}

}  // namespace
