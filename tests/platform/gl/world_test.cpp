// The textured, lit world as drawn offscreen: textures on faces, the sun's shadows from quality 3,
// the quality presets' render scale and samples, and culling of what the camera cannot see.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/camera.h"
#include "platform/gl/draw_list.h"
#include "platform/gl/mesh_pass.h"
#include "platform/gl/renderer.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/sdl/test_window.h"
#include "render_fixture.h"
#include "platform/ui.h"

using namespace platform;

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    explicit Shot(const std::filesystem::path& png) {
        int comp = 0;
        unsigned char* d = stbi_load(png.c_str(), &width, &height, &comp, 3);
        if (d) rgb.assign(d, d + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        stbi_image_free(d);
    }
    const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3]; }
    int luminance(int x, int y) const { return (at(x, y)[0] * 3 + at(x, y)[1] * 6 + at(x, y)[2]) / 10; }
};

/// Pixels at which `a` is darker than `b` by more than `by` levels.
int darker(const Shot& a, const Shot& b, int by) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) n += a.luminance(x, y) + by < b.luminance(x, y);
    return n;
}

class World : public RenderFixture {
protected:
    Shot take(Window& window) {
        EXPECT_TRUE(window.screenshot(png));
        return Shot(png);
    }
};

// A white floor and a tall box on it, seen from above and behind; the sun throws the box's
// shadow towards +X and +Z. The floor casts too and comes after the tower: only a depth-tested
// shadow map keeps the tower in front of it (whatever the UI pass left the depth test at).
const char* kYard = R"({"objects": [
  {"name": "Main Camera", "position": [0, 14, -10], "rotation": [50, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "Tower", "position": [0, 3, 0], "components": [
    {"type": "MeshFilter", "fields": {"shape": "Box", "size": [2, 6, 2]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"name": "tower", "color": [0.8, 0.8, 0.8]}]}}]},
  {"name": "Floor", "position": [0, -0.1, 0], "components": [
    {"type": "MeshFilter", "fields": {"shape": "Box", "size": [300, 0.2, 300]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"name": "floor", "color": [1, 1, 1]}]}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Score", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "offsetMin": [2, -12], "offsetMax": [40, -2]}},
      {"type": "Text", "fields": {"text": "10", "fontSize": 8}}]}]}]})";

TEST_F(World, TheSunCastsShadowsFromQualityThreeAndNotBelow) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 320, 240);
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kYard), "Yard"));
    qualitySettings().setLevel(2);
    const Shot plain = take(*window);
    EXPECT_EQ(window->renderer().lastFrame().shadowCasters, 0);
    qualitySettings().setLevel(3);
    const Shot shadowed = take(*window);
    EXPECT_GT(window->renderer().lastFrame().shadowCasters, 0);
    EXPECT_GT(darker(shadowed, plain, 40), 300) << "a shadow on the floor";
    EXPECT_LT(darker(plain, shadowed, 40), 60) << "nothing gets lighter (but a few antialiased edge pixels)";
    // The shadow falls away from the sun: to the box's +X side (the right of the screen), not the left.
    int right = 0, left = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (shadowed.luminance(x, y) + 40 < plain.luminance(x, y)) (x >= 160 ? right : left) += 1;
    EXPECT_GT(right, left * 3);
}

// One box face-on to the camera with a livery; a plain one beside it.
const char* kLivery = R"({"objects": [
  {"name": "Main Camera", "position": [0, 1, -4], "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor"}}]},
  {"name": "Painted", "position": [-1.2, 1, 0], "components": [
    {"type": "MeshFilter", "fields": {"shape": "Box", "size": [2, 2, 0.2]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"name": "flames", "texture": "bus_flames"}]}}]},
  {"name": "Plain", "position": [1.2, 1, 0], "components": [
    {"type": "MeshFilter", "fields": {"shape": "Box", "size": [2, 2, 0.2]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"name": "paint"}]}}]}]})";

TEST_F(World, ATexturedFaceShowsItsLiveryAndAPlainOneItsColour) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kLivery), "Livery"));
    const Shot s = take(*window);
    // The painted box covers about x 20..70 on screen; flames along its lower part, white above.
    const unsigned char* flame = s.at(45, 85);
    EXPECT_GT(flame[0], 120);
    EXPECT_LT(flame[2], flame[0] / 2) << "red and yellow, no blue";
    const unsigned char* top = s.at(45, 45);
    EXPECT_GT(top[2], 100) << "the light ground above the flames";
    // The plain box is one colour from top to bottom.
    EXPECT_NEAR(s.luminance(115, 45), s.luminance(115, 85), 6);
}

TEST_F(World, QualityPresetsScaleTheViewAndMultisampleIt) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kYard), "Yard"));
    struct Case {
        int level, width;
        bool samples;
    };
    for (const Case& c : {Case{0, 80, false}, Case{1, 120, false}, Case{2, 160, false}, Case{4, 160, true}}) {
        qualitySettings().setLevel(c.level);
        take(*window);
        const gl::FrameStats& f = window->renderer().lastFrame();
        EXPECT_EQ(f.viewWidth, c.width) << "quality " << c.level;
        EXPECT_EQ(f.samples > 0, c.samples) << "quality " << c.level;
    }
    // A low-resolution view is still drawn over the whole screen.
    qualitySettings().setLevel(0);
    const Shot low = take(*window);
    EXPECT_GT(low.luminance(150, 110), 60);
    EXPECT_GT(low.luminance(5, 5), 60);
}

TEST_F(World, LensDirtSmudgesTheSkyAtQualityFiveOnly) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [
        {"name": "Camera", "rotation": [-30, 0, 0], "components": [{"type": "Camera"}, {"type": "LensDirtEffect"}]}]})"), "Sky"));
    LensDirtEffect* dirt = engine.find("Camera")->getComponent<LensDirtEffect>();
    // As the quality setting does it: on at 5, off below.
    qualitySettings().setLevel(4);
    dirt->setOn(false);
    const Shot clean = take(*window);
    qualitySettings().setLevel(5);
    dirt->setOn(true);
    const Shot dirty = take(*window);
    EXPECT_GT(darker(clean, dirty, 4), 500) << "light smudges over the sky";
    EXPECT_EQ(darker(dirty, clean, 4), 0);
}

// A loading screen's camera sees only the sky: a gradient from the horizon (the middle row of a
// level camera) up towards the zenith and down to the ground's colour, drawn before any shape's
// shaders are made; the first shape that turns up is drawn over it.
TEST_F(World, ASkyAloneIsItsGradientAndTheFirstShapeAfterItIsDrawn) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]}]})"), "Loading"));
    qualitySettings().setLevel(2);
    const Shot sky = take(*window);
    EXPECT_FALSE(window->renderer().lastFrame().coveredByUi);
    const gl::Lighting light;
    // The view's direction through the middle of row `y`, at the middle column.
    const auto expected = [&](int y) {
        const float ndc = 1.f - (static_cast<float>(y) + 0.5f) * 2.f / 120.f;
        const float up = ndc * std::tan(30.f * 3.14159265f / 180.f);
        const float dy = up / std::sqrt(1.f + up * up);
        const auto mix = [](Color a, Color b, float t) {
            return std::array<float, 3>{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
        };
        return dy >= 0 ? mix(light.horizon, light.zenith, std::pow(dy, 0.6f)) : mix(light.horizon, light.groundAmbient, std::min(1.f, -dy * 4.f));
    };
    for (int y : {0, 20, 45, 59, 60, 70, 119}) {
        const auto want = expected(y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(sky.at(80, y)[c], want[c] * 255.f, 3.f) << "row " << y << ", channel " << c;
    }
    EXPECT_EQ(sky.at(5, 5)[2], sky.at(154, 5)[2]) << "level: the same colour across a row";

    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
        {"name": "Box", "position": [0, 0, 5], "components": [
          {"type": "MeshFilter", "fields": {"shape": "Box", "size": [2, 2, 2]}},
          {"type": "MeshRenderer", "fields": {"materials": [{"name": "red", "color": [1, 0, 0]}]}}]},
        {"name": "Back", "position": [0, 0, -5], "components": [
          {"type": "MeshFilter", "fields": {"shape": "Box", "size": [2, 2, 2]}},
          {"type": "MeshRenderer", "fields": {"materials": [{"name": "red", "color": [1, 0, 0]}]}}]}]})"), "Level"));
    const Shot level = take(*window);
    EXPECT_EQ(window->renderer().lastFrame().meshes, 1) << "the box in front; the one behind culled";
    EXPECT_GT(level.at(80, 60)[0], 2 * level.at(80, 60)[2]) << "red over the sky";
    EXPECT_NEAR(level.at(80, 5)[2], sky.at(80, 5)[2], 3) << "the sky around it as before";
}

// A row of boxes in alternate colours, red from the left, and cylinders above them.
Json row() {
    Json objects = Json::array({Json::parse(R"({"name": "Main Camera", "position": [0, 1, -12],
        "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor"}}]})")});
    for (int i = 0; i < 6; ++i) {
        const Json colour = i % 2 ? Json::array({0, 0, 1}) : Json::array({1, 0, 0});
        objects.push_back({{"name", "Box" + std::to_string(i)}, {"position", {-5 + 2 * i, 1, 0}},
                           {"components", {{{"type", "MeshFilter"}, {"fields", {{"shape", "Box"}, {"size", {1.5, 1.5, 1.5}}}}},
                                           {{"type", "MeshRenderer"}, {"fields", {{"materials", {{{"name", "paint"}, {"color", colour}}}}}}}}}});
    }
    for (int i = 0; i < 3; ++i)
        objects.push_back({{"name", "Post" + std::to_string(i)}, {"position", {-4 + 4 * i, 4, 0}},
                           {"components", {{{"type", "MeshFilter"}, {"fields", {{"shape", "Cylinder"}, {"size", {0.5, 1, 0.5}}}}},
                                           {{"type", "MeshRenderer"}}}}});
    return {{"objects", objects}};
}

TEST_F(World, ShapesOfOneTextureAndMeshAreOneDrawEachInTheirOwnPlaceAndColour) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
    ASSERT_TRUE(engine.loadSceneFromJson(row(), "Row"));
    qualitySettings().setLevel(2);
    const Shot s = take(*window);
    const gl::FrameStats& f = window->renderer().lastFrame();
    EXPECT_EQ(f.meshes, 9);
    EXPECT_EQ(f.drawCalls, 2) << "the boxes in one draw, the posts in another";
    // Screen x of the boxes' centres: about 36, 54, 71, 89, 106, 124 on row 60.
    const int xs[] = {36, 54, 71, 89, 106, 124};
    for (int i = 0; i < 6; ++i) {
        const unsigned char* p = s.at(xs[i], 60);
        if (i % 2) EXPECT_GT(p[2], p[0] + 30) << "box " << i << " is blue";
        else EXPECT_GT(p[0], p[2] + 30) << "box " << i << " is red";
    }
}

TEST_F(World, WhatAScriptChangesIsDrawnTheNextFrameAndWhatItLeavesIsStillThere) {
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
    ASSERT_TRUE(engine.loadSceneFromJson(row(), "Row"));
    qualitySettings().setLevel(2);
    const int xs[] = {36, 54, 71, 89, 106, 124};
    take(*window);
    // Repainted alone: the same shapes drawn, one of them in a new colour.
    engine.find("Box0")->getComponent<MeshRenderer>()->setMaterial({"paint", Color::green(), ""});
    Shot s = take(*window);
    EXPECT_GT(s.at(xs[0], 60)[1], s.at(xs[0], 60)[0] + 30) << "box 0 is green now";
    // Moved out of sight and switched off, between two frames.
    engine.find("Box1")->transform().setPosition({-3, 40, 0});
    engine.find("Box2")->setActive(false);
    s = take(*window);
    EXPECT_EQ(window->renderer().lastFrame().meshes, 7);
    for (int i : {1, 2}) EXPECT_GT(s.at(xs[i], 60)[1], 50) << "box " << i << " is gone: the background";
    for (int i : {3, 4, 5}) {
        const unsigned char* p = s.at(xs[i], 60);
        if (i % 2) EXPECT_GT(p[2], p[0] + 30) << "box " << i << " is still blue";
        else EXPECT_GT(p[0], p[2] + 30) << "box " << i << " is still red";
    }
    // Back as they were, but for the paint.
    engine.find("Box1")->transform().setPosition({-3, 1, 0});
    engine.findPath("Box2")->setActive(true);
    s = take(*window);
    EXPECT_EQ(window->renderer().lastFrame().meshes, 9);
    EXPECT_GT(s.at(xs[1], 60)[2], s.at(xs[1], 60)[0] + 30) << "box 1 is back, blue";
    EXPECT_GT(s.at(xs[2], 60)[0], s.at(xs[2], 60)[2] + 30) << "box 2 is back, red";
    EXPECT_GT(s.at(xs[0], 60)[1], s.at(xs[0], 60)[0] + 30) << "box 0 stays green";
}

TEST(Culling, FrustumKeepsWhatTheCameraSeesAndDropsWhatIsBehindOrBeyond) {
    registerCameraTypes();
    Engine engine;
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "fields": {"farClipPlane": 100}}]}]})"), "C"));
    const Camera& cam = *engine.find("Cam")->getComponent<Camera>();
    const gl::Frustum f = gl::Frustum::fromMatrix(cam.projectionMatrix(16.f / 9.f) * cam.viewMatrix());
    struct Case {
        const char* what;
        Vec3 centre;
        float half;
        bool seen;
    };
    for (const Case& c : {Case{"ahead", {0, 0, 10}, 1, true}, Case{"behind", {0, 0, -10}, 1, false},
                          Case{"beyond the far plane", {0, 0, 150}, 1, false}, Case{"far off to the side", {80, 0, 10}, 1, false},
                          Case{"straddling the edge of the view", {12, 0, 10}, 3, true}, Case{"around the camera", {0, 0, 0}, 5, true}}) {
        const Vec3 h{c.half, c.half, c.half};
        EXPECT_EQ(f.intersects({c.centre - h, c.centre + h}), c.seen) << c.what;
    }
    // Rotated bounds enclose the turned box.
    const MeshBounds turned = gl::transformBounds({{-1, -1, -1}, {1, 1, 1}}, Mat4::rotation(Quat::euler(0, 45, 0)));
    EXPECT_NEAR(turned.max.x, std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(turned.max.y, 1.f, 1e-4f);
}

}  // namespace
