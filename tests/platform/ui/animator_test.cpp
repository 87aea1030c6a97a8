/*
 * Loads a one-object scene from JSON and drives its Animator through setBool, checking the
 * selected state, unknown names and state time. The states array is a priority list: the first
 * entry whose parameter is true wins, and when none is true the animator is in defaultState. The
 * fixture builds a new engine and scene for each case, so flags never carry over.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// The menu camera's controller: three flags, each selecting its transition.
const char* kCamera = R"({"objects": [{"name": "Main Camera", "components": [{"type": "Animator", "fields": {
  "controller": "menu_camera",
  "parameters": [{"name": "IsMainMenuOpen"}, {"name": "IsGarajOpen"}, {"name": "IsLevelOpen", "value": false}],
  "states": [{"name": "ToLevels", "param": "IsLevelOpen"}, {"name": "ToGarage", "param": "IsGarajOpen"},
             {"name": "ToMain", "param": "IsMainMenuOpen"}],
  "defaultState": "Idle"}}]}]})";

class AnimatorBools : public ::testing::Test {
protected:
    void SetUp() override {
        // The types are registered before the load, which looks components up by their type name.
        registerUiTypes();
        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kCamera), "Menu"));
        anim = engine.findPath("Main Camera")->getComponent<Animator>();
    }
    Engine engine;
    Animator* anim = nullptr;
};

TEST_F(AnimatorBools, ParametersSelectTheStateInPriorityOrder) {
    EXPECT_EQ(anim->state(), "Idle");
    anim->setBool("IsMainMenuOpen", true);
    EXPECT_TRUE(anim->getBool("IsMainMenuOpen"));
    EXPECT_EQ(anim->state(), "ToMain");
    anim->setBool("IsGarajOpen", true);
    EXPECT_EQ(anim->state(), "ToGarage") << "listed before ToMain";
    anim->setBool("IsGarajOpen", false);
    anim->setBool("IsMainMenuOpen", false);
    EXPECT_EQ(anim->state(), "Idle");
}

TEST_F(AnimatorBools, UnknownParameterIsLoggedIgnoredAndReadsFalse) {
    LogCapture logs;
    anim->setBool("IsLevelMenuOpen", true);  // the property's name, not the parameter's
    EXPECT_FALSE(anim->getBool("IsLevelMenuOpen"));
    EXPECT_FALSE(anim->hasParameter("IsLevelMenuOpen"));
    EXPECT_EQ(anim->state(), "Idle");
    // Two lines for three calls: setBool and getBool each complain, while hasParameter only asks.
    EXPECT_EQ(logs.count("Animator on \"Main Camera\" has no parameter \"IsLevelMenuOpen\""), 2u);

    anim->addParameter("IsLevelMenuOpen");
    anim->setBool("IsLevelMenuOpen", true);
    EXPECT_TRUE(anim->getBool("IsLevelMenuOpen"));
}

TEST_F(AnimatorBools, StateTimeCountsGameTimeSinceTheStateChanged) {
    // One second passes in Idle first, so a clock counting from the scene load would read 1.5
    // below instead of 0.5.
    engine.runSeconds(1);
    anim->setBool("IsLevelOpen", true);
    engine.runSeconds(0.5f);
    EXPECT_NEAR(anim->stateTime(), 0.5f, 0.02f);
    anim->setBool("IsMainMenuOpen", true);  // a lower state: ToLevels stays
    // The state did not change, so its clock was not reset: 0.5 + 0.5 gives 1.0.
    engine.runSeconds(0.5f);
    EXPECT_NEAR(anim->stateTime(), 1.0f, 0.02f);
}

TEST_F(AnimatorBools, ValuesHoldWhileTheObjectIsInactive) {
    engine.findPath("Main Camera")->setActive(false);
    anim->setBool("IsGarajOpen", true);
    // Switching the object back on must not return the parameters to their scene values.
    engine.findPath("Main Camera")->setActive(true);
    EXPECT_TRUE(anim->getBool("IsGarajOpen"));
    EXPECT_EQ(anim->state(), "ToGarage");
}

}  // namespace
