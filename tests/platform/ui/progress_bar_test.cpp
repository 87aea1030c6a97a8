/*
 * Checks that a progress bar stores a new value at once while the drawn value and the linked fill
 * image glide towards it. The fixture loads a small scene and keeps plain pointers into it. Each
 * test writes to the bar, lets the engine run or toggles the scene, and compares what is drawn
 * with the target.
 */
#include <gtest/gtest.h>

#include "platform/ui.h"

using namespace platform;

namespace {

class Bar : public ::testing::Test {
protected:
    void SetUp() override {
        registerUiTypes();
        // The image starts half full, so a fill of 0 right after loading must come from the bar.
        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [{"name": "Gift", "children": [
          {"name": "Fill", "components": [{"type": "Image", "fields": {"fillAmount": 0.5}}]},
          {"name": "Bar", "components": [{"type": "ProgressBar", "fields": {"value": 0, "animationTime": 0.5, "fill": "Gift/Fill"}}]}]}]})"),
                                             "Gift"));
        bar = engine.findPath("Gift/Bar")->getComponent<ProgressBar>();
        fill = engine.findPath("Gift/Fill")->getComponent<Image>();
    }
    Engine engine;
    ProgressBar* bar = nullptr;
    Image* fill = nullptr;
};

TEST_F(Bar, ValueIsTheTargetAndTheDrawnValueGlidesToItOnRealTime) {
    EXPECT_EQ(bar->displayedValue(), 0.f);
    EXPECT_EQ(fill->fillAmount, 0.f) << "the fill shows the bar from the start";
    bar->value = 0.8f;
    EXPECT_EQ(bar->value, 0.8f) << "the game reads back what it wrote at once";
    Time::setTimeScale(0);  // a paused game still sees the bar move
    // Half of the 0.5 s animation covers half of the way from 0 to 0.8, hence 0.4.
    engine.runSeconds(0.25f);
    EXPECT_NEAR(bar->displayedValue(), 0.4f, 0.03f);
    EXPECT_FLOAT_EQ(fill->fillAmount, bar->displayedValue());
    engine.runSeconds(0.3f);
    EXPECT_FLOAT_EQ(bar->displayedValue(), 0.8f);

    // A new target mid-way glides on from where the bar is drawn.
    bar->value = 0.f;
    engine.runSeconds(0.1f);
    float mid = bar->displayedValue();
    EXPECT_LT(mid, 0.8f);
    bar->value = 1.5f;
    // Values above 1 are cut to 1 as they are written.
    EXPECT_EQ(bar->value, 1.f);
    engine.runFrames(1);
    EXPECT_GT(bar->displayedValue(), mid);
    engine.runSeconds(0.5f);
    EXPECT_FLOAT_EQ(bar->displayedValue(), 1.f);
}

TEST_F(Bar, ShownAgainDrawsTheCurrentValueAtOnce) {
    engine.findPath("Gift")->setActive(false);
    bar->value = 1.f;
    // No frame runs before the checks, so coming back into view must itself skip the glide.
    engine.findPath("Gift")->setActive(true);
    EXPECT_FLOAT_EQ(bar->displayedValue(), 1.f);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.f);
}

TEST_F(Bar, ZeroAnimationTimeJumpsOnTheNextFrame) {
    bar->animationTime = 0;
    bar->value = 0.6f;
    engine.runFrames(1);
    EXPECT_FLOAT_EQ(bar->displayedValue(), 0.6f);
}

}  // namespace
