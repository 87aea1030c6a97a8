/*
 * Builds the list of coloured quads that the UI of a scene turns into, and checks their order,
 * rectangles and colours without a window. A test loads a scene from JSON, builds the quads,
 * changes components or objects in the engine and builds again, so a change must show in the very
 * next build. Quads come in drawing order, later ones on top, and elements are told apart by
 * colour. The lens dirt test adds its smudges straight to a quad list from an engine of its own.
 */
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/gl/ui_pass.h"
#include "platform/render.h"
#include "platform/log.h"

using namespace platform;
using namespace platform::gl;

namespace {

/// A screen of 1280 x 720 pixels (the reference resolution: one pixel per canvas unit).
class UiBuild : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before any scene is loaded, because the scenes name the UI components by their
        // type.
        registerUiTypes();
        engine = std::make_unique<Engine>();
        // Element rectangles and letter sizes follow from this size, so it must be set before the
        // first build.
        engine->ensureService<UiInput>().setScreenSize({1280, 720});
        fonts = FontSet::loadDefault();
    }
    void load(const char* json) { ASSERT_TRUE(engine->loadSceneFromJson(Json::parse(json), "Menu")); }
    // Successive builds share one atlas, as successive frames would, so glyphs stored by one build
    // are there for the next.
    std::vector<UiQuad> build() { return buildUi(*engine, *fonts, atlas); }
    /// The quads of one colour (each test gives its elements distinct colours).
    static std::vector<UiQuad> ofColor(const std::vector<UiQuad>& qs, Color c) {
        std::vector<UiQuad> out;
        // Alpha is left out of the match, so an element is found by its red, green and blue
        // whatever its opacity.
        for (const auto& q : qs)
            if (q.color.r == c.r && q.color.g == c.g && q.color.b == c.b) out.push_back(q);
        return out;
    }
    std::unique_ptr<Engine> engine;
    std::unique_ptr<FontSet> fonts;
    GlyphAtlas atlas;
};

TEST_F(UiBuild, DrawsShownElementsInPointerOrder) {
    // "Popup" comes first in the file but its canvas sorts above; hidden canvases and inactive
    // objects draw nothing, whatever lies below them.
    load(R"({"objects": [
      {"name": "Popup", "components": [{"type": "Canvas", "fields": {"sortOrder": 5}}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0, 0, 1]}}]}]},
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
                                        {"type": "Image", "fields": {"color": [1, 0, 0]}}],
         "children": [{"name": "Off", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0, 1, 0]}}]}]},
        {"name": "Front", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [1, 1, 0]}}]}]},
      {"name": "Shop", "components": [{"type": "Canvas", "fields": {"enabled": false, "sortOrder": 9}}], "children": [
        {"name": "Offer", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0, 1, 1]}}]}]}]})");
    auto quads = build();
    // Back, Front and Panel remain: Off is inactive, and Offer lies under a disabled canvas whose
    // high sort order doesn't help it.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(quads[1].color, (Color{1, 1, 0, 1}));
    // Panel comes last because its canvas has sort order 5 and the Hud's is left at its default.
    EXPECT_EQ(quads[2].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(quads[0].screen, (Rect{{0, 0}, {1280, 720}}));
    // An element without fields is 100 x 100 in the middle of the screen: 640 and 360, less and
    // plus 50.
    EXPECT_EQ(quads[2].screen, (Rect{{590, 310}, {690, 410}}));

    engine->find("Popup")->getComponent<Canvas>()->enabled = false;
    // Switches off the image while its object stays active. With the Popup's canvas disabled too,
    // Front is what remains.
    engine->find("Back")->getComponent<Image>()->setOn(false);
    quads = build();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].color, (Color{1, 1, 0, 1}));
}

TEST_F(UiBuild, ElementsThatComeLaterOrMoveElsewhereAreDrawn) {
    // A town of shapes beside the HUD: the walk leaves it, but not what joins the UI later.
    load(R"({"objects": [
      {"name": "Town", "children": [{"name": "Block", "children": [{"name": "House"}, {"name": "Shed"}]}]},
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Later", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0, 1, 0]}}]},
        {"name": "Moved", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [1, 0, 0]}}]}]}]})");
    // This first build comes before the changes on purpose: anything remembered about the scene
    // from it must not hide what is activated, moved or created afterwards.
    EXPECT_EQ(build().size(), 1u);
    engine->findPath("Hud/Later")->setActive(true);
    // Neither Shed nor House has a canvas above it, yet elements placed under them are expected to
    // be drawn.
    engine->find("Moved")->setParent(engine->find("Shed"));
    GameObject& sign = engine->createObject("Sign", engine->find("House"));
    sign.addComponent<RectTransform>();
    sign.addComponent<Image>()->color = Color{0, 0, 1, 1};
    const auto quads = build();
    EXPECT_EQ(ofColor(quads, {0, 1, 0, 1}).size(), 1u) << "activated after its first frame";
    EXPECT_EQ(ofColor(quads, {1, 0, 0, 1}).size(), 1u) << "moved under the town";
    EXPECT_EQ(ofColor(quads, {0, 0, 1, 1}).size(), 1u) << "made under the town";
    engine->destroy(*engine->find("Moved"));
    // The destroyed element must be gone from the next build, with no engine update in between.
    EXPECT_TRUE(ofColor(build(), {1, 0, 0, 1}).empty());
}

TEST_F(UiBuild, FillsImagesFromTheLeftAndDimsButtonsThatCannotBePressed) {
    load(R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fuel", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [1, 0, 0], "fillAmount": 0.25}}]},
        {"name": "Empty", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0, 1, 0], "fillAmount": 0}}]},
        {"name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"color": [0, 0, 1]}},
                                       {"type": "Button", "fields": {"interactable": false}}]}]}]})");
    auto quads = build();
    auto fuel = ofColor(quads, {1, 0, 0, 1});
    ASSERT_EQ(fuel.size(), 1u);
    // A quarter of the 100 units from 590 ends at 615, and the height stays whole.
    EXPECT_EQ(fuel[0].screen, (Rect{{590, 310}, {615, 410}}));
    EXPECT_TRUE(ofColor(quads, {0, 1, 0, 1}).empty()) << "nothing of an empty fill is drawn";
    // Fuel and Buy are left, in scene order, so index 1 is the button here and in the builds
    // below.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_LT(quads[1].color.a, 1.f) << "a button that cannot be pressed looks disabled";

    engine->find("Buy")->getComponent<Button>()->interactable = true;
    EXPECT_EQ(build()[1].color, (Color{0, 0, 1, 1}));
    ASSERT_TRUE(uiInput().press(*engine->find("Buy")));
    // Pressing shows in the colour itself, while a disabled button shows in its alpha, so the two
    // states can be told apart.
    EXPECT_LT(build()[1].color.b, 1.f) << "a held button darkens";
}

TEST_F(UiBuild, TextsScaleWithTheCanvasAndSurviveAFullAtlas) {
    if (fonts->empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    load(R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Gold", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "I", "fontSize": 40, "color": [1, 1, 1]}}]}]}]})");
    // A single letter gives a single quad, whose height can be compared directly between the two
    // screen sizes.
    auto small = ofColor(build(), {1, 1, 1, 1});
    ASSERT_EQ(small.size(), 1u);
    // Twice 1280 x 720 in both directions gives a canvas scale of 2, so the size 40 text is drawn
    // at 80 pixels. The tolerance of 2 leaves room for ink rounded to whole pixels.
    engine->service<UiInput>()->setScreenSize({2560, 1440});
    auto large = ofColor(build(), {1, 1, 1, 1});
    ASSERT_EQ(large.size(), 1u);
    EXPECT_NEAR(large[0].screen.height(), 2 * small[0].screen.height(), 2.f) << "twice the screen, twice the letters";

    // Fill a tiny atlas with glyphs no longer shown: the frame starts it afresh and still draws.
    GlyphAtlas tiny(96);
    // Stops at the first letter refused, which leaves the atlas with no room for another of that
    // kind.
    for (char32_t c = U'a'; c <= U'z'; ++c)
        if (!tiny.get(*fonts, fonts->find(c), 40)) break;
    auto again = buildUi(*engine, *fonts, tiny);
    EXPECT_EQ(ofColor(again, {1, 1, 1, 1}).size(), 1u);
    // One glyph means the old letters were dropped and the shown one was stored again, not
    // squeezed in beside them.
    EXPECT_EQ(tiny.glyphCount(), 1u);
}

}  // namespace

namespace {

TEST(LensDirt, SmudgesTheActiveCamerasViewWhileTheEffectIsOn) {
    Engine engine;
    GameObject& main = engine.createObject("Camera");
    main.addComponent<Camera>()->depth = 1;
    LensDirtEffect* dirt = main.addComponent<LensDirtEffect>();
    const Vec2 screen{1280, 720};
    // Starts from an empty list at each call, since the smudges are appended to the list given.
    auto smudges = [&] {
        std::vector<UiQuad> out;
        addLensDirt(engine, screen, out);
        return out;
    };
    auto strong = smudges();
    ASSERT_FALSE(strong.empty());
    for (const auto& q : strong) {
        EXPECT_GT(q.color.a, 0.f);
        EXPECT_LT(q.color.a, 0.2f) << "dirt is faint";
        EXPECT_EQ(q.atlas.min.x, static_cast<float>(GlyphAtlas::kSpotX)) << "drawn with the soft spot";
    }
    dirt->intensity = 0.5f;
    auto faint = smudges();
    // The intensity changes how strong the smudges are, not how many, so the two lists can be
    // compared quad by quad.
    ASSERT_EQ(faint.size(), strong.size());
    EXPECT_FLOAT_EQ(faint[0].color.a, strong[0].color.a * 0.5f);
    EXPECT_EQ(faint[0].screen, strong[0].screen) << "the same smudges every frame";

    dirt->setOn(false);
    EXPECT_TRUE(smudges().empty());
    // Switched on again so that the empty result below can come only from the other camera, not
    // from the effect being off.
    dirt->setOn(true);
    // The effect belongs to one camera: another camera drawing the frame shows a clean lens.
    engine.createObject("Garage Camera").addComponent<Camera>()->depth = 5;
    // The new camera's depth of 5 beats the first one's 1, so it draws the frame, and it has no
    // effect of its own.
    EXPECT_TRUE(smudges().empty());
}

}  // namespace

namespace {

TEST_F(UiBuild, AnIconIsASquareOfItsMaskCentredInItsElementAndAnUnknownSpriteAPlainRectangle) {
    load(R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
      {"name": "Gold", "components": [{"type": "RectTransform", "fields": {"offsetMin": [0, 0], "offsetMax": [100, 40]}},
                                       {"type": "Image", "fields": {"sprite": "gold", "color": [1, 0.8, 0]}}]},
      {"name": "Horn", "components": [{"type": "RectTransform", "fields": {"offsetMin": [0, 0], "offsetMax": [100, 40]}},
                                       {"type": "Image", "fields": {"sprite": "no such icon", "color": [0, 0, 1]}}]}]}]})");
    const auto quads = build();
    const auto gold = ofColor(quads, {1, 0.8f, 0, 1});
    ASSERT_EQ(gold.size(), 1u);
    // The side is the smaller of 100 and 40.
    EXPECT_EQ(gold[0].screen.size(), (Vec2{40, 40})) << "square, as large as the element allows";
    // The offsets count from the middle of the screen: the element spans 640 to 740 and 360 to
    // 400, and the icon 670 to 710 within it.
    EXPECT_EQ(gold[0].screen.center(), (Vec2{690, 380})) << "the centre of the 100 x 40 element";
    EXPECT_EQ(gold[0].atlas.size(), (Vec2{40, 40})) << "one atlas pixel to a screen pixel";
    // The quad samples the coin's mask: its centre (the stamped bar) clear, its rim solid.
    const Rect& a = gold[0].atlas;
    // Takes a place in the icon as fractions of its 40-pixel side and reads the coverage there:
    // 0.5 and 0.1 mean column 20, row 4, counted from the corner of its atlas rectangle.
    auto coverage = [&](float fx, float fy) {
        return atlas.pixels()[static_cast<size_t>(a.min.y + fy * 40) * static_cast<size_t>(atlas.size()) + static_cast<size_t>(a.min.x + fx * 40)];
    };
    EXPECT_EQ(coverage(0.5f, 0.5f), 0);
    EXPECT_EQ(coverage(0.5f, 0.1f), 255);

    const auto horn = ofColor(quads, {0, 0, 1, 1});
    ASSERT_EQ(horn.size(), 1u);
    // Without a mask to keep square, the quad fills the whole element.
    EXPECT_EQ(horn[0].screen.size(), (Vec2{100, 40}));
}

}  // namespace
