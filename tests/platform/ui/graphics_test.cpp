/*
 * Checks how Text and Image take their fields from scene data and from code, and how they read
 * back. Loading converts JSON values to the field's own type, such as an alignment name to its
 * enum, and one bad value fails the whole load. The 0 to 1 limit belongs to Fraction's assignment,
 * so it holds alike for loaded values and for sums computed every frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/ui.h"

using namespace platform;

namespace {

TEST(Text, SceneDataFillsEveryFieldAndAllListsInactiveTextsInHierarchyOrder) {
    registerUiTypes();
    Engine engine;
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Title", "components": [{"type": "Text", "fields": {
            "text": "Garaj", "fontSize": 25, "color": [1, 0, 0, 0.5], "alignment": "MiddleCenter", "raycastTarget": true}}]},
        {"name": "Hidden", "active": false, "children": [
          {"name": "Deep", "components": [{"type": "Text", "fields": {"text": "Kilit"}}]}]},
        {"name": "Off", "components": [{"type": "Text", "fields": {"text": "Fiyat"}}]}]}]})"),
                                         "Menu"));
    // This switches off the component while its object stays active; Deep covers the other case,
    // an active object below an inactive parent. Both texts must still be listed.
    engine.findPath("Canvas/Off")->getComponent<Text>()->setOn(false);
    auto& persistent = engine.createObject("Bridge");
    engine.dontDestroyOnLoad(persistent);
    persistent.addComponent<Text>()->text = "Kalıcı";

    std::vector<std::string> seen;
    for (Text* t : Text::all()) seen.push_back(t->text);
    // Scene texts come in depth-first order, and the text on the persistent object follows them.
    EXPECT_EQ(seen, (std::vector<std::string>{"Garaj", "Kilit", "Fiyat", "Kalıcı"}));

    Text* title = engine.findPath("Canvas/Title")->getComponent<Text>();
    EXPECT_EQ(title->fontSize, 25);
    EXPECT_EQ(title->color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(title->alignment, TextAlignment::MiddleCenter);
    EXPECT_TRUE(title->raycastTarget);
    // Reading the field gives the enum back as its name, the same form the scene data uses.
    EXPECT_EQ(readField(*title, "alignment"), "MiddleCenter");
}

TEST(Text, BadAlignmentIsRefusedWithTheField) {
    registerUiTypes();
    Engine engine;
    LogCapture logs;
    // "Middle" is only the start of a valid name such as MiddleCenter; a partial match is not
    // accepted.
    EXPECT_FALSE(engine.loadSceneFromJson(
        Json::parse(R"({"objects": [{"name": "T", "components": [{"type": "Text", "fields": {"alignment": "Middle"}}]}]})"), "Bad",
        "scenes/bad.json"));
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].text.find("object \"T\": component \"Text\", field \"alignment\": expected one of UpperLeft"), std::string::npos)
        << logs.lines()[0].text;
}

TEST(Fraction, HoldsEveryAssignmentWithinZeroAndOne) {
    // NaN needs its own row: it compares false with both limits, so a plain clamp would let it
    // through. Here it becomes 0, while infinity is cut to 1.
    const struct {
        float in, out;
    } cases[] = {{-0.2f, 0}, {0, 0}, {0.4f, 0.4f}, {1, 1}, {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 1}};
    for (const auto& c : cases) {
        Fraction f;
        f = c.in;
        EXPECT_EQ(static_cast<float>(f), c.out) << c.in;
    }
}

TEST(Image, FillAmountIsHeldWithinRangeFromDataCodeAndCopies) {
    registerUiTypes();
    Engine engine;
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [
      {"name": "Bar", "components": [{"type": "Image", "fields": {"fillAmount": 1.5, "color": "#ff000080", "sprite": "bar"}}]}]})"),
                                         "Load"));
    Image* bar = engine.findPath("Bar")->getComponent<Image>();
    // The scene's 1.5 was cut to 1 during the load.
    EXPECT_EQ(bar->fillAmount, 1.f);
    EXPECT_EQ(bar->sprite, "bar");

    // The loading bar adds the load progress every frame: it stops at exactly 1.
    bar->fillAmount = 0.f;
    // The steps give 0.45, then 0.9, then 1.35, which the assignment cuts to 1.
    for (int i = 0; i < 3; ++i) bar->fillAmount = bar->fillAmount + 0.45f;
    EXPECT_EQ(bar->fillAmount, 1.f);

    // A value inside the range and different from the scene's 1.5 shows that the copy takes the
    // live value, not the loaded data.
    bar->fillAmount = 0.3f;
    GameObject& copy = engine.instantiate(*engine.findPath("Bar"));
    EXPECT_FLOAT_EQ(copy.getComponent<Image>()->fillAmount, 0.3f);
    EXPECT_FLOAT_EQ(readField(*copy.getComponent<Image>(), "fillAmount").get<float>(), 0.3f);
}

}  // namespace
