// LevelSelector: which children of a driving scene's level container come up for a level.
#include <gtest/gtest.h>

#include "data/Database.h"
#include "menus/LevelSelector.h"
#include "menus/menu_types.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"

namespace {

using platform::Json;

// The tag defaults to a plain child's. A child tagged "mekan" is matched by the comma-separated
// parts of its name instead of by the whole name.
Json child(const std::string& name, bool active, const std::string& tag = "Untagged") {
    return {{"name", name}, {"tag", tag}, {"active", active}};
}

// Each test has its own engine, while the component types are registered once for the suite, as
// registration takes no engine.
class LevelSelectorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        menus::registerMenuTypes();
        platform::registerRenderTypes();
    }

    void play(const std::string& level, const Json& children, const Json& extraRoots = Json::array()) {
        // Stored before the scene loads, because the selector makes its choice as the scene
        // starts; a level stored after play() would come too late.
        engine.store().setString("LoadingLevel", level);
        Json objects = {{{"name", "Levels"}, {"components", {{{"type", "LevelSelector"}}}}, {"children", children}}};
        for (const auto& r : extraRoots) objects.push_back(r);
        ASSERT_TRUE(engine.loadSceneFromJson({{"objects", objects}}, "1-ASIL BOLUM"));
        engine.frame(1.f / 60.f);
    }
    bool active(const std::string& path) {
        platform::GameObject* o = engine.findPath(path);
        // A wrong path is reported as a failure and then read as inactive, so the test goes on
        // without dereferencing null.
        EXPECT_NE(o, nullptr) << path;
        return o && o->activeSelf();
    }

    platform::Engine engine;
    platform::LogCapture logs;
};

TEST_F(LevelSelectorTest, ActivatesExactlyTheLevelsContentAndTheSharedPlacesThatListIt) {
    // Children start in both states, so that every one is decided by the selector alone.
    play("7", {child("7", false), child("17", true), child("1", true), child("5,7", false, "mekan"),
               child("5, 7", true, "mekan"), child("7,12", true, "mekan"), child("77", false, "mekan"),
               child("5,7", false), child("", true)});
    EXPECT_TRUE(active("Levels/7"));
    EXPECT_FALSE(active("Levels/17"));
    EXPECT_FALSE(active("Levels/1"));
    // Two children are called "5,7" and one has no name, so they are told apart by their index in
    // the list above and not by path.
    const auto& c = engine.findPath("Levels")->children();
    EXPECT_TRUE(c[3]->activeSelf()) << "mekan 5,7";
    EXPECT_FALSE(c[4]->activeSelf()) << "mekan '5, 7' has a blank";
    EXPECT_TRUE(c[5]->activeSelf()) << "mekan 7,12";
    EXPECT_FALSE(c[6]->activeSelf()) << "mekan 77";
    EXPECT_FALSE(c[7]->activeSelf()) << "a plain child named 5,7 belongs to the level '5,7' only";
    EXPECT_FALSE(c[8]->activeSelf()) << "unnamed";
    EXPECT_TRUE(logs.has("Level Selector Ended"));
}

TEST_F(LevelSelectorTest, NoStoredLevelShowsNothing) {
    // With no level stored, children that start active must be switched off, the shared place
    // included.
    play("", {child("1", true), child("1,2", true, "mekan")});
    EXPECT_FALSE(active("Levels/1"));
    EXPECT_FALSE(active("Levels/1,2"));
}

TEST(LevelSelectorNames, SharedPlaceNameParts) {
    struct Case {
        const char* name;
        const char* tag;
        const char* level;
        bool belongs;
    } cases[] = {
        {"FunMap1", "Untagged", "FunMap1", true}, {"FunMap1", "Untagged", "FunMap10", false},
        {"1,2,3", "mekan", "3", true},           {"1,2,3", "mekan", "1", true},
        {"1,2,3", "mekan", "", false},           {"1,,3", "mekan", "", true},
        {"3,", "mekan", "", true},               {"1,2,3", "Untagged", "2", false},
        {"1,2,3", "Mekan", "2", false},
    };
    // The name is cut at each comma and the parts are compared exactly. "1,,3" and "3," each
    // contain an empty part and so match the empty level, while "1,2,3" has none and does not. The
    // tag is compared with its case, so "Mekan" counts as a plain child.
    for (const Case& c : cases)
        EXPECT_EQ(LevelSelector::belongsTo(c.name, c.tag, c.level), c.belongs) << c.name << " / " << c.tag << " / " << c.level;
}

TEST_F(LevelSelectorTest, ReappliesTheStoredQualityToTheCameraOfTheLevel) {
    engine.store().setInt("DatabaseCreated", 1);
    engine.store().setInt("QualityLevel", 5);
    Json camera = {{"name", "Camera"},
                   {"components", {{{"type", "LensDirtEffect"}, {"on", false}}}}};
    // The camera sits under a level that starts inactive, with its lens effect off. The effect can
    // come on only if the selector activates the level first and applies the quality afterwards.
    play("2", {{{"name", "2"}, {"active", false}, {"children", {camera}}}});
    EXPECT_EQ(platform::qualitySettings().level(), 5);
    auto* lens = engine.findPath("Levels/2/Camera")->getComponent<platform::LensDirtEffect>();
    ASSERT_NE(lens, nullptr);
    EXPECT_TRUE(lens->isOn()) << "the level's camera was active when the quality was applied";
}

}  // namespace
