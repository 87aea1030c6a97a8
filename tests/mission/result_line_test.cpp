// A result panel's line says what the controller's number is, in the wording the language switch
// left, and stays blank while there is no number.
#include <gtest/gtest.h>

#include "mission/result_line.h"
#include "mission_fixture.h"

namespace {

using missiontest::comp;
using missiontest::Json;
using missiontest::node;

class ResultLineTest : public missiontest::MissionTest {
protected:
    void SetUp() override {
        Json scene = {{"objects", Json::array({
            node("NewLevel", Json::array({comp("Text", {{"text", ""}})})),
            node("Line", Json::array({comp("Text", {{"text", "Level {0} unlocked"}}), comp("ResultLine", {{"value", "NewLevel"}})})),
        })}};
        ASSERT_TRUE(engine.loadSceneFromJson(scene, "Panel"));
        step();
    }
    void step() { engine.frame(1.f / 60.f); }
    platform::Text& number() { return *obj("NewLevel").getComponent<platform::Text>(); }
    platform::Text& line() { return *obj("Line").getComponent<platform::Text>(); }
};

TEST_F(ResultLineTest, SaysTheNumberInItsWordingAndIsBlankWithout) {
    EXPECT_EQ(line().text, "") << "a win that opened nothing says nothing";
    number().text = "13";
    step();
    EXPECT_EQ(line().text, "Level 13 unlocked");

    line().text = "Bölüm {0} açıldı";  // the language switch rewrote the wording
    step();
    EXPECT_EQ(line().text, "Bölüm 13 açıldı");
    number().text = "FunMap1";
    step();
    EXPECT_EQ(line().text, "Bölüm FunMap1 açıldı");
}

TEST(ResultLine, ComposeFillsEverySlot) {
    EXPECT_EQ(mission::ResultLine::compose("+{0} gold", "100"), "+100 gold");
    EXPECT_EQ(mission::ResultLine::compose("{0}/{0}", "7"), "7/7");
    EXPECT_EQ(mission::ResultLine::compose("no slot", "7"), "no slot");
    EXPECT_EQ(mission::ResultLine::compose("+{0} gold", ""), "");
}

}  // namespace
