/*
 * Checks how a RectTransform turns anchors and offsets into a rectangle, with y growing upward.
 * Each edge is the parent's lower-left corner plus anchor times parent size plus offset, in canvas
 * units. Screen rectangles are then multiplied by the canvas scale, the smaller of width/1280 and
 * height/720. The table rows run this through a three-level hierarchy; the plain tests cover the
 * setters and point containment.
 */
#include <gtest/gtest.h>

#include "platform/ui.h"

using namespace platform;

namespace {

struct Layout {
    // Anchors are fractions of the parent's size; offsets are distances from those anchor points
    // in canvas units. Min is the lower-left corner, max the upper-right.
    Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
};

struct LayoutCase {
    const char* name;
    Vec2 screen;
    Layout child;
    Rect expected;  ///< child's screen rectangle
};

// Canvas (reference 1280x720) > Panel (400x200 centred) > Child.
class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

RectTransform& place(GameObject& o, const Layout& l) {
    auto* rt = o.addComponent<RectTransform>();
    rt->anchorMin = l.anchorMin;
    rt->anchorMax = l.anchorMax;
    rt->offsetMin = l.offsetMin;
    rt->offsetMax = l.offsetMax;
    return *rt;
}

TEST_P(RectLayout, ResolvesAgainstParentAndScaledCanvas) {
    const auto& c = GetParam();
    Engine engine;
    // The canvas takes its scale from this screen size, so it is set before a rectangle is asked
    // for.
    engine.ensureService<UiInput>().setScreenSize(c.screen);
    auto& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    // A root canvas fills the screen whatever its own rectangle says.
    place(canvas, {{0.2f, 0.2f}, {0.3f, 0.3f}, {5, 5}, {7, 7}});
    auto& panel = engine.createObject("Panel", &canvas);
    // On a 1280x720 canvas the centre is (640, 360), so the panel spans (440, 260) to (840, 460),
    // the parent rectangle behind most rows.
    place(panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-200, -100}, {200, 100}});
    auto& child = engine.createObject("Child", &panel);
    RectTransform& rt = place(child, c.child);
    EXPECT_EQ(rt.screenRect(), c.expected);
}

// With margins, the panel's corners move to 440+10, 260+20 and 840-30, 460-40. At double
// resolution the centred child spans (590, 310) to (690, 410) in canvas units, and every number is
// then doubled.
const LayoutCase kLayouts[] = {
    {"stretch_fills_parent", {1280, 720}, {{0, 0}, {1, 1}, {0, 0}, {0, 0}}, {{440, 260}, {840, 460}}},
    {"stretch_with_margins", {1280, 720}, {{0, 0}, {1, 1}, {10, 20}, {-30, -40}}, {{450, 280}, {810, 420}}},
    {"upper_right_corner", {1280, 720}, {{1, 1}, {1, 1}, {-60, -30}, {0, 0}}, {{780, 430}, {840, 460}}},
    {"fixed_size_centred", {1280, 720}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -50}, {50, 50}}, {{590, 310}, {690, 410}}},
    {"double_resolution_scales_by_2", {2560, 1440}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -50}, {50, 50}}, {{1180, 620}, {1380, 820}}},
    // Wider than the reference: scale 1, the canvas grows sideways and the panel stays centred.
    {"wider_screen_widens_canvas", {1920, 720}, {{0, 0}, {1, 1}, {0, 0}, {0, 0}}, {{760, 260}, {1160, 460}}},
    // Taller: scale 1 (720/720 against 1024/720), the canvas grows upward.
    {"taller_screen_heightens_canvas", {1280, 1024}, {{0, 0}, {1, 1}, {0, 0}, {0, 0}}, {{440, 412}, {840, 612}}},
    {"half_resolution_scales_by_half", {640, 360}, {{0, 0}, {1, 1}, {0, 0}, {0, 0}}, {{220, 130}, {420, 230}}},
};

// The row's name becomes part of the test's name, so it must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(kLayouts), [](const auto& info) { return std::string(info.param.name); });

TEST(RectLayout, SizeAndAnchoredPositionKeepThePivotInPlace) {
    Engine engine;
    auto& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& o = engine.createObject("Box", &canvas);
    auto* rt = o.addComponent<RectTransform>();
    rt->pivot = {0, 1};  // upper-left
    rt->offsetMin = {-50, -50};
    rt->offsetMax = {50, 50};
    Vec2 upperLeft{rt->rect().min.x, rt->rect().max.y};

    // The box goes from 100x100 to 200x40 around its upper-left pivot: the right edge moves out by
    // 100 and the bottom edge up by 60, giving offsets (-50, 10) and (150, 50).
    rt->setSizeDelta({200, 40});
    EXPECT_EQ(rt->sizeDelta(), (Vec2{200, 40}));
    EXPECT_EQ((Vec2{rt->rect().min.x, rt->rect().max.y}), upperLeft);

    // Moving the anchored position shifts both corners alike, so the size stays 200x40.
    rt->setAnchoredPosition(rt->anchoredPosition() + Vec2{10, -5});
    EXPECT_EQ(rt->rect(), (Rect{{upperLeft.x + 10, upperLeft.y - 5 - 40}, {upperLeft.x + 10 + 200, upperLeft.y - 5}}));

    // Zero offsets: the rectangle is exactly what the anchors span.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->offsetMin = rt->offsetMax = {0, 0};
    EXPECT_EQ(rt->rect(), (Rect{{0, 0}, {1280, 720}}));
}

TEST(RectLayout, ContainsLowerLeftEdgesButNotUpperRight) {
    // The bounds are half-open, so two rectangles that share an edge never both hold a point on
    // it.
    Rect r{{10, 10}, {20, 20}};
    EXPECT_TRUE(r.contains({10, 10}));
    EXPECT_TRUE(r.contains({19.9f, 19.9f}));
    EXPECT_FALSE(r.contains({20, 15}));
    EXPECT_FALSE(r.contains({15, 20}));
    // Here min x is 10 and max x is 5; x = 7 lies between them but fails the lower bound.
    EXPECT_FALSE((Rect{{10, 10}, {5, 20}}).contains({7, 15})) << "an inverted rectangle holds nothing";
}

}  // namespace
