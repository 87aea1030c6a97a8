/*
 * Checks the component that swaps an object's material between a low and a high version according
 * to the saved quality level. The scene gives the renderer a third material, "Template", so a test
 * can tell whether a choice has been made at all. Changes arrive in three ways: when the level is
 * set on the database, when the object becomes active, and through a delayed retry if the database
 * did not exist at activation.
 */
#include <gtest/gtest.h>

#include "data/Database.h"
#include "garage/LODMaterial.h"
#include "garage/garage_types.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"

using platform::Json;

namespace {

class LODMaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::registerRenderTypes();
        garage::registerGarageTypes();
        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [{"name": "Sign", "components": [
            {"type": "MeshRenderer", "fields": {"materials": [{"name": "Template"}]}},
            {"type": "LODMaterial", "fields": {"low": {"name": "Low", "color": [1, 0, 0]}, "high": {"name": "High"}}}]}]})"),
                                             "Test"));
        sign = engine.find("Sign");
        renderer = sign->getComponent<platform::MeshRenderer>();
    }
    std::string shown() const { return renderer->material()->name; }

    platform::Engine engine;
    platform::GameObject* sign = nullptr;
    platform::MeshRenderer* renderer = nullptr;
};

TEST_F(LODMaterialTest, SettingTheQualityLevelPicksLowBelowTwoAndHighFromTwo) {
    Database& db = Database::Instance();
    // The first Instance() call creates the database, and its first-run defaults already reach the
    // sign without any level being set here.
    EXPECT_EQ(shown(), "High") << "the first-run default level 2 applies at once";
    // The levels jump across the boundary between 1 and 2. Values outside the usual range follow
    // the same comparison, so -1 gives Low and 9 gives High.
    for (auto [level, expected] : {std::pair{0, "Low"}, {2, "High"}, {1, "Low"}, {5, "High"}, {3, "High"},
                                   {-1, "Low"}, {9, "High"}}) {
        db.QualityLevel(level);
        EXPECT_EQ(shown(), expected) << "level " << level;
    }
    db.QualityLevel(0);
    EXPECT_EQ(renderer->material()->color, platform::Color::red()) << "the configured material, all of it";
}

TEST_F(LODMaterialTest, AnInactiveObjectIsReCheckedWhenItBecomesActive) {
    Database& db = Database::Instance();
    sign->setActive(false);
    db.QualityLevel(0);
    // The new level does not reach an inactive object, which keeps its old material until
    // activation checks again.
    EXPECT_EQ(shown(), "High");
    sign->setActive(true);
    EXPECT_EQ(shown(), "Low");
}

TEST_F(LODMaterialTest, WithoutTheDatabaseYetItRetriesFiveSecondsLater) {
    // Saved from an earlier run: no first-run defaults will re-apply the quality.
    engine.store().setInt("DatabaseCreated", 1);
    engine.store().setInt("QualityLevel", 0);
    // Each activation finds no database and sets a retry. Repeating it shows that only the latest
    // one counts.
    for (int i = 0; i < 3; ++i) {
        sign->setActive(false);
        sign->setActive(true);
    }
    EXPECT_EQ(shown(), "Template");
    engine.runSeconds(2.f);
    // Created 2 seconds in. This alone changes nothing on the sign, which still waits for its
    // retry.
    Database::Instance();
    // 2 + 2.9 makes 4.9 seconds, just short of the retry at 5; the further 0.2 below reaches 5.1.
    engine.runSeconds(2.9f);
    EXPECT_EQ(shown(), "Template") << "the retry counts from the last activation";
    engine.runSeconds(0.2f);
    EXPECT_EQ(shown(), "Low");
}

TEST_F(LODMaterialTest, AnObjectWithoutRendererIsReportedAndLeftAlone) {
    Database::Instance();
    platform::LogCapture logs;
    auto* lod = engine.createObject("Bare").addComponent<LODMaterial>();
    EXPECT_TRUE(logs.has("object \"Bare\" has no MeshRenderer"));
    lod->Check();
    // One report came when the component was added and one from the explicit Check, which returns
    // without touching a material.
    EXPECT_EQ(logs.count("object \"Bare\" has no MeshRenderer"), 2u);
}

}  // namespace
