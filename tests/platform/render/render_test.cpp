/*
 * Checks quality levels, materials and the mesh renderer through the engine, mostly by loading
 * small JSON scenes. Quality settings and the material library are reached through global
 * functions, and a new engine puts the quality back to its default. Materials go from the library
 * or from inline JSON into a renderer, which keeps its own copies. Faulty data has to be refused
 * as a whole with one log line that says where the fault is.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"

using namespace platform;

namespace {

class RenderTest : public ::testing::Test {
protected:
    // Must run before any scene is loaded, because scene data refers to the renderer by its type
    // name.
    void SetUp() override { registerRenderTypes(); }
    Engine engine;
};

TEST_F(RenderTest, QualityPresetsAndTheNearestOneForAnIndexOutOfRange) {
    EXPECT_EQ(QualitySettings::names(),
              (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    EXPECT_EQ(qualitySettings().level(), QualitySettings::kDefaultLevel);
    // Starts at 1 to compare each preset with the one before; equal neighbours are allowed, a drop
    // is not.
    for (size_t i = 1; i < QualitySettings::presets().size(); ++i)
        EXPECT_GE(QualitySettings::presets()[i].antiAliasing, QualitySettings::presets()[i - 1].antiAliasing);

    struct Case {
        int asked, applied;
        bool warns;
    };
    // Covers both ends of the valid range and the values beyond them: 6 and the largest int are
    // brought down to 5, -1 is raised to 0.
    for (const Case& c : {Case{3, 3, false}, Case{0, 0, false}, Case{5, 5, false}, Case{6, 5, true},
                          Case{2147483647, 5, true}, Case{-1, 0, true}}) {
        // A fresh capture per case, so a warning from the case before cannot satisfy this one.
        LogCapture logs;
        qualitySettings().setLevel(c.asked);
        EXPECT_EQ(qualitySettings().level(), c.applied) << c.asked;
        EXPECT_EQ(qualitySettings().preset().name, QualitySettings::presets()[c.applied].name);
        // Compares with the flag instead of only looking for a warning, so a needless warning for
        // a valid level fails too.
        EXPECT_EQ(logs.contains("is outside 0..5"), c.warns) << c.asked;
    }
    LogCapture logs;
    qualitySettings().setLevel(9);
    EXPECT_TRUE(logs.has("quality level 9 is outside 0..5; applying 5 (Ultra)"));
}

TEST_F(RenderTest, EachEngineStartsAtTheDefaultQuality) {
    qualitySettings().setLevel(5);
    // The fixture's engine is still alive; constructing a second one is enough to undo the level 5
    // set above.
    Engine other;
    EXPECT_EQ(qualitySettings().level(), QualitySettings::kDefaultLevel);
}

TEST_F(RenderTest, SceneMaterialsInlineOrByLibraryName) {
    // Has to be in the library before the load: a name is resolved while the scene is read, and an
    // unknown one refuses the scene.
    materialLibrary().add({"Asphalt", {0.2f, 0.2f, 0.2f, 1}, "asphalt.png"});
    // The three entries are the three accepted forms: a library name, an inline object and an
    // empty object. The colour "#ffff00" becomes (1, 1, 0, 1), with alpha filled in as 1.
    Json scene = Json::parse(R"({"objects": [{"name": "Road", "components": [{"type": "MeshRenderer", "fields": {
        "visible": false,
        "materials": ["Asphalt", {"name": "Lines", "color": "#ffff00", "texture": "lines.png"}, {}]}}]}]})");
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "Test"));
    auto* r = engine.find("Road")->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->visible);
    ASSERT_EQ(r->materials.size(), 3u);
    EXPECT_EQ(r->materials[0], (Material{"Asphalt", {0.2f, 0.2f, 0.2f, 1}, "asphalt.png"}));
    EXPECT_EQ(r->materials[1], (Material{"Lines", {1, 1, 0, 1}, "lines.png"}));
    EXPECT_EQ(r->materials[2], Material{}) << "an empty object is a plain white material";

    // material() points at the renderer's first slot, so this edits the renderer's Asphalt in
    // place.
    r->material()->color = Color::red();
    EXPECT_EQ(materialLibrary().find("Asphalt")->color, (Color{0.2f, 0.2f, 0.2f, 1})) << "renderers hold copies";

    GameObject& copy = engine.instantiate(*engine.find("Road"));
    // The copy is made after the edit, so its first material is red as well and not the library's
    // grey.
    EXPECT_EQ(copy.getComponent<MeshRenderer>()->materials, r->materials);
    // Colours are written back as four numbers, even this one, which was read from a hex string.
    EXPECT_EQ(readField(*r, "materials")[1], (Json{{"name", "Lines"}, {"color", {1.f, 1.f, 0.f, 1.f}}, {"texture", "lines.png"}}));
}

TEST_F(RenderTest, ABadMaterialRefusesTheSceneNamingObjectAndField) {
    struct Case {
        const char* materials;
        const char* message;
    };
    // One fault each: an unknown library name, a misspelt key, a colour in no accepted form, and
    // an entry of the wrong JSON type.
    const Case cases[] = {
        {R"(["Nowhere"])", "no material named \"Nowhere\" in the material library"},
        {R"([{"name": "X", "colour": [1, 0, 0]}])", "field \"colour\": unknown field (expected name, color, texture)"},
        {R"([{"color": "red"}])", "field \"color\""},
        {R"([12])", "expected a material name or an object {name, color, texture}"},
    };
    for (const auto& c : cases) {
        // Each case is a piece of JSON text pasted in as the value of "materials", so it must be
        // complete by itself.
        Json scene = Json::parse(std::string(R"({"objects": [{"name": "Road", "components": [{"type": "MeshRenderer",
            "fields": {"materials": )") + c.materials + "}}]}]}");
        LogCapture logs;
        EXPECT_FALSE(engine.loadSceneFromJson(scene, "Test", "road.json")) << c.materials;
        ASSERT_EQ(logs.lines().size(), 1u) << c.materials;
        const std::string text = logs.lines()[0].text;
        // The line has to lead from the outside in: file, object, field, then the reason.
        for (const char* part : {"road.json", "\"Road\"", "materials", c.message})
            EXPECT_NE(text.find(part), std::string::npos) << text << "\nlacks: " << part;
    }
}

TEST_F(RenderTest, MaterialFileLoadsWholeOrNotAtAll) {
    EXPECT_TRUE(materialLibrary().loadFromJson(
        Json::parse(R"({"materials": [{"name": "Grass", "color": [0, 0.6, 0]}, {"name": "Sky", "texture": "sky.png"}]})"),
        "materials.json"));
    ASSERT_NE(materialLibrary().find("Sky"), nullptr);
    EXPECT_EQ(materialLibrary().find("Sky")->texture, "sky.png");

    LogCapture logs;
    // Sand is valid and comes before the faulty Mud, so it would be found if entries were added as
    // they are read. The message counts from 0, which makes Mud material 1.
    EXPECT_FALSE(materialLibrary().loadFromJson(
        Json::parse(R"({"materials": [{"name": "Sand"}, {"name": "Mud", "color": 3}]})"), "more.json"));
    EXPECT_EQ(materialLibrary().find("Sand"), nullptr) << "nothing of a bad file is added";
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].text.find("material file \"more.json\": material 1: field \"color\""), std::string::npos)
        << logs.lines()[0].text;

    // A material without a name could not be found again, so the file is refused.
    EXPECT_FALSE(materialLibrary().loadFromJson(Json::parse(R"({"materials": [{"color": [1, 1, 1]}]})"), "x.json"));
    // The top level must be an object with a "materials" list, not a bare array.
    EXPECT_FALSE(materialLibrary().loadFromJson(Json::parse(R"([])"), "y.json"));
}

// Counts before it throws, so calls shows that a failing listener was reached as well.
struct Listener : Component, QualityListener {
    int calls = 0;
    bool fail = false;
    void qualityChanged() override {
        ++calls;
        if (fail) throw std::runtime_error("broken");
    }
};

TEST_F(RenderTest, QualityListenersOnActiveObjectsHearOfAChangeEvenAfterOneFails) {
    auto* first = engine.createObject("A").addComponent<Listener>();
    auto* second = engine.createObject("B").addComponent<Listener>();
    GameObject& hidden = engine.createObject("C");
    auto* inactive = hidden.addComponent<Listener>();
    hidden.setActive(false);
    // An active component that is no quality listener; the notification has to pass over it.
    engine.createObject("D").addComponent<MeshRenderer>();
    first->fail = true;

    LogCapture logs;
    // The first listener throws inside this call. The exception has to be caught and logged there:
    // if it escaped, the test would fail here and the second listener would hear nothing.
    notifyQualityListeners();
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(inactive->calls, 0);
    EXPECT_TRUE(logs.contains("broken"));
}

TEST_F(RenderTest, SetMaterialFillsTheFirstSlot) {
    auto* r = engine.createObject("R").addComponent<MeshRenderer>();
    // Without any slot there is no material to point at, so the result is null and must be checked
    // before use.
    EXPECT_EQ(r->material(), nullptr);
    r->setMaterial({"A", Color::red(), ""});
    r->materials.push_back({"B", Color::green(), ""});
    // Replaces slot 0 only: A becomes C, while B stays in slot 1 and the count stays at 2.
    r->setMaterial({"C", Color::white(), ""});
    ASSERT_EQ(r->materials.size(), 2u);
    EXPECT_EQ(r->materials[0].name, "C");
    EXPECT_EQ(r->materials[1].name, "B");
}

}  // namespace
