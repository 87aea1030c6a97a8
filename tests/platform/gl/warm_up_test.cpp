// The 3D pass drawn ahead while a scene loads: nothing of it shows on the loading screen, and the
// scene that comes is drawn as it is without it, at every kind of preset (straight onto the target,
// scaled, multisampled with shadows).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <vector>

#include "platform/camera.h"
#include "platform/gl/renderer.h"
#include "platform/gl/warm_up.h"
#include "platform/render.h"
#include "platform/sdl/test_window.h"
#include "render_fixture.h"

using namespace platform;

namespace {

std::vector<unsigned char> warmUpPixels(const std::filesystem::path& png) {
    int w = 0, h = 0, comp = 0;
    unsigned char* d = stbi_load(png.c_str(), &w, &h, &comp, 3);
    std::vector<unsigned char> out;
    if (d) out.assign(d, d + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    stbi_image_free(d);
    return out;
}

// A loading screen: a camera that sees only the sky, and a caption.
const char* kLoadingScreen = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Loading", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 10], "offsetMax": [-10, -10]}},
      {"type": "Text", "fields": {"text": "Loading 45", "fontSize": 14}}]}]}]})";

// What comes: plain and textured shapes, one of them seen through, on a floor they shadow.
const char* kComing = R"({"objects": [
  {"name": "Main Camera", "position": [0, 6, -8], "rotation": [30, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "Box", "position": [-1.5, 1, 0], "components": [
    {"type": "MeshFilter", "fields": {"shape": "Box", "size": [1.5, 2, 1.5]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"name": "b", "texture": "bus_flames"}]}}]},
  {"name": "Glass", "position": [1.5, 1, 0], "components": [
    {"type": "MeshFilter", "fields": {"shape": "Sphere", "size": [1.5, 1.5, 1.5]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"name": "g", "color": [0.3, 0.5, 1, 0.5]}]}}]},
  {"name": "Floor", "components": [
    {"type": "MeshFilter", "fields": {"shape": "Plane", "size": [40, 0, 40]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"name": "f", "texture": "paving"}]}}]}]})";

}  // namespace

class WarmUp : public RenderFixture {};

TEST_F(WarmUp, LeavesTheLoadingScreenAndTheSceneAfterItAsTheyAreWithoutIt) {
    for (const int quality : {2, 0, 4}) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        std::vector<unsigned char> coming;  // the scene's first frame in an engine that never warmed up
        {
            Engine engine;
            OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
            qualitySettings().setLevel(quality);
            ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kComing), "Coming"));
            ASSERT_TRUE(window->screenshot(png));
            coming = warmUpPixels(png);
        }
        Engine engine;
        OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
        qualitySettings().setLevel(quality);
        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kLoadingScreen), "Loading"));
        ASSERT_TRUE(window->screenshot(png));
        const std::vector<unsigned char> loading = warmUpPixels(png);
        EXPECT_FALSE(window->renderer().lastFrame().warmedUp) << "no scene on its way";

        auto op = engine.loadSceneAsync("Load");
        op->allowSceneActivation = false;
        int steps = 0;
        for (int frame = 0; frame < 6; ++frame) {
            ASSERT_TRUE(window->screenshot(png));
            steps += window->renderer().lastFrame().warmedUp;
            EXPECT_EQ(warmUpPixels(png), loading) << "frame " << frame << ": the warm-up shows nothing";
        }
        EXPECT_EQ(steps, gl::kWarmUpSteps) << "once for a preset, a step a frame";

        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kComing), "Coming"));
        ASSERT_TRUE(window->screenshot(png));
        EXPECT_EQ(warmUpPixels(png), coming) << "the scene that comes, not the warm-up's shapes, in the same state";
        EXPECT_EQ(window->renderer().lastFrame().meshes, 3);
    }
}
