// The looks of a bus: a template's MaterialLoader painting the body and doors of each instance,
// painted the way a driving level and the showroom paint it; the garage's marker for buses
// it does not sell; a fixed tint held every frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "garage/CarColor.h"
#include "garage/CarIsSpecial.h"
#include "garage/MaterialLoader.h"
#include "garage/bus_paint.h"
#include "garage/garage_types.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"

using platform::Color;
using platform::GameObject;
using platform::Json;
using platform::MeshRenderer;

namespace {

/// A paintable bus: body, two doors, a roof that is not painted; two paints and one texture.
constexpr const char* kBus = R"({"object": {"name": "bus", "components": [
    {"type": "CarIsSpecial"},
    {"type": "MaterialLoader", "fields": {
        "busBody": "bus/Body", "busDoors": ["bus/Door1", "bus/Door2"],
        "textures": [{"name": "Stripes", "texture": "stripes.png"}],
        "colors": [{"name": "Factory", "color": [1, 1, 1]}, {"name": "Red", "color": [1, 0, 0]}]}}],
  "children": [
    {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"materials": [{"name": "paint"}, {"name": "chrome"}]}}]},
    {"name": "Door1", "components": [{"type": "MeshRenderer", "fields": {"materials": [{"name": "paint"}]}}]},
    {"name": "Door2", "components": [{"type": "MeshRenderer", "fields": {"materials": [{"name": "paint"}]}}]},
    {"name": "Roof", "components": [{"type": "MeshRenderer", "fields": {"materials": [{"name": "roof"}]}}]}]}})";

/// The same bus with no textures and a door without a renderer.
constexpr const char* kPlainBus = R"({"object": {"name": "plain", "components": [
    {"type": "MaterialLoader", "fields": {
        "busBody": "plain/Body", "busDoors": ["plain/Door", "plain/Handle"], "textures": [],
        "colors": [{"name": "Factory"}, {"name": "Blue", "color": [0, 0, 1]}]}}],
  "children": [
    {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"materials": [{"name": "paint"}]}}]},
    {"name": "Door", "components": [{"type": "MeshRenderer", "fields": {"materials": [{"name": "paint"}]}}]},
    {"name": "Handle"}]}})";

/// Bus templates in a temporary resources folder, instantiated as the game does.
class BusPaintTest : public ::testing::Test {
protected:
    // Types are registered before any JSON naming them is loaded. The template files are also on
    // disk before the engine is built on their folder, and a scene is loaded so that instances
    // have somewhere to go.
    void SetUp() override {
        platform::registerRenderTypes();
        garage::registerGarageTypes();
        std::filesystem::create_directories(dir / "resources");
        write("resources/index.json", R"({"resources": {"bus": "bus.json", "plain": "plain.json"}})");
        write("resources/bus.json", kBus);
        write("resources/plain.json", kPlainBus);
        engine = std::make_unique<platform::Engine>(platform::EngineConfig{dir});
        ASSERT_TRUE(engine->loadSceneFromJson(Json::parse(R"({"objects": [{"name": "Ground"}]})"), "Test"));
    }
    void TearDown() override {
        // The engine goes first, so it is no longer working on the folder when that is deleted.
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void write(const char* rel, const char* text) { std::ofstream(dir / rel) << text; }

    // Throws where the other helpers assert, because a fatal gtest assertion can only be used in a
    // function returning void. The exception fails the test and keeps a null template from being
    // dereferenced.
    GameObject& spawn(const char* name) {
        const GameObject* t = engine->loadResource(name);
        if (!t) throw std::runtime_error(std::string("no template ") + name);
        return engine->instantiate(*t);
    }
    /// What a driving level and the showroom do with a new instance.
    static void paint(GameObject& bus, int index, bool texture) {
        // The assertion leaves only this helper, but that is enough to keep paintBus from running
        // on a bus without a loader.
        ASSERT_NE(bus.getComponent<MaterialLoader>(), nullptr);
        garage::paintBus(bus, index, texture);
    }
    // Returns a reference into the renderer's own list, valid while that list is unchanged. An
    // empty list makes at(0) throw.
    static const platform::Material& first(GameObject& bus, const char* part) {
        return bus.findChild(part)->getComponent<MeshRenderer>()->materials.at(0);
    }
    // Joins the first material name of each child in child order, giving "Red Red Red roof" for a
    // red bus. Children without a renderer are skipped, so the plain bus yields two names for its
    // three children.
    static std::string looks(GameObject& bus) {
        std::string s;
        for (const auto& c : bus.children())
            if (auto* r = c->getComponent<MeshRenderer>()) s += (s.empty() ? "" : " ") + r->materials.at(0).name;
        return s;
    }

    // The process id keeps test processes running at the same time out of each other's folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bg_garage_paint_" + std::to_string(::getpid()));
    // Held by pointer because it can only be built once SetUp has written the files, and has to go
    // before TearDown removes them.
    std::unique_ptr<platform::Engine> engine;
    // Captures from before SetUp onwards, so a test that counts lines clears it first or allows
    // for earlier ones.
    platform::LogCapture logs;
};

TEST_F(BusPaintTest, TheChosenLookGoesOnTheBodyAndEveryDoorOnly) {
    struct Case {
        int index;
        bool texture;
        const char* looks;  // Body Door1 Door2 Roof
    };
    // Index 0 appears with both values of the flag to show that it selects the list: "Stripes"
    // from textures, "Factory" from colors.
    for (Case c : {Case{1, false, "Red Red Red roof"}, Case{0, true, "Stripes Stripes Stripes roof"},
                   Case{0, false, "Factory Factory Factory roof"}}) {
        // Each row paints a new instance, so a look left by the row before cannot pass for the
        // expected one.
        GameObject& bus = spawn("bus");
        paint(bus, c.index, c.texture);
        EXPECT_EQ(looks(bus), c.looks) << "index " << c.index << (c.texture ? " texture" : " colour");
    }
    GameObject& bus = spawn("bus");
    paint(bus, 0, true);
    EXPECT_EQ(first(bus, "Door2").texture, "stripes.png") << "the whole material, not just its name";
    EXPECT_EQ(bus.findChild("Body")->getComponent<MeshRenderer>()->materials.at(1).name, "chrome")
        << "only the first slot is replaced";
    // One line for each paint call: three in the loop and one after it.
    EXPECT_EQ(logs.count("Material Loader : Material Loaded"), 4u);
}

TEST_F(BusPaintTest, EachInstanceIsPaintedOnItsOwnAndTheTemplateStaysAsItWas) {
    GameObject& red = spawn("bus");
    GameObject& other = spawn("bus");
    paint(red, 1, false);
    EXPECT_EQ(looks(red), "Red Red Red roof");
    // Both instances exist before the painting, so a material shared between them would show up
    // here.
    EXPECT_EQ(looks(other), "paint paint paint roof");
    // This one is made after the painting, so it would come out red if the paint had reached the
    // template.
    GameObject& later = spawn("bus");
    EXPECT_EQ(looks(later), "paint paint paint roof") << "the template was not painted through the instance";
    EXPECT_NE(later.getComponent<CarIsSpecial>(), nullptr) << "the garage finds the marker on an instance";
    EXPECT_EQ(spawn("plain").getComponent<CarIsSpecial>(), nullptr);
}

TEST_F(BusPaintTest, AnEmptyListOrAnIndexOutsideTheListLeavesTheTemplateLooks) {
    GameObject& plain = spawn("plain");
    logs.clear();
    // The plain bus does have colors, but an empty texture list does not fall back to them; the
    // template's paint stays.
    paint(plain, 0, true);  // no textures on this bus
    EXPECT_EQ(looks(plain), "paint paint");
    EXPECT_EQ(logs.lines().size(), 1u) << "an empty list is an ordinary case: only the load line";

    GameObject& bus = spawn("bus");
    // The valid indexes are 0 and 1 for colors and only 0 for textures, so {2, false} and {1,
    // true} are each the first one past the end. One bus serves all the rows because none of them
    // may change it.
    for (auto [index, texture] : {std::pair{2, false}, {-1, false}, {1, true}, {1000, true}}) {
        logs.clear();
        paint(bus, index, texture);
        EXPECT_EQ(looks(bus), "paint paint paint roof") << index;
        EXPECT_TRUE(logs.has("\"" + bus.path() + "\": currentMaterialIndex " + std::to_string(index) + " is outside " +
                                  (texture ? "textures (size 1)" : "colors (size 2)") +
                             "; the looks stay as they are"))
            << index;
    }
}

TEST_F(BusPaintTest, PartsThatCannotBePaintedAreReportedAndTheOthersStillAre) {
    GameObject& plain = spawn("plain");
    paint(plain, 1, false);
    EXPECT_EQ(looks(plain), "Blue Blue");
    // Items count from zero, so item 1 is "plain/Handle", the child without a renderer. The door
    // before it has been painted all the same.
    EXPECT_TRUE(logs.has("\"" + plain.path() + "\": busDoors item 1 has no MeshRenderer to paint"));

    GameObject& bus = spawn("bus");
    // The loader's list still has its first entry, which now refers to a destroyed object.
    // Painting must report that entry and go on to Door2.
    engine->destroy(*bus.findChild("Door1"));
    logs.clear();
    paint(bus, 1, false);
    // Three names and not four, because Door1 no longer exists: body, Door2 and roof.
    EXPECT_EQ(looks(bus), "Red Red roof");
    EXPECT_TRUE(logs.contains("busDoors item 0 is missing"));
}

TEST_F(BusPaintTest, ALoaderThatNeverWokeFindsTheBodyRendererWhenAsked) {
    GameObject& bus = engine->createObject("Loose");
    // Deactivated before the loader is added, so the component does not wake and has had no chance
    // to look up its renderer.
    bus.setActive(false);
    GameObject& body = engine->createObject("Body", &bus);
    body.addComponent<MeshRenderer>()->setMaterial({.name = "paint", .color = Color::white(), .texture = ""});
    auto* loader = bus.addComponent<MaterialLoader>();
    loader->busBody = &body;
    loader->colors = {{.name = "Green", .color = Color{0, 1, 0, 1}, .texture = ""}};
    // With no earlier lookup to rely on, the call itself has to find the body's renderer; the last
    // check expects it to be kept in render.
    loader->LoadMaterial();
    EXPECT_EQ(body.getComponent<MeshRenderer>()->material()->name, "Green");
    EXPECT_EQ(loader->render.get(), body.getComponent<MeshRenderer>());
}

// ---------------------------------------------------------------------------------------------

class CarColorTest : public ::testing::Test {
protected:
    // Car has two slots, to show that only the first is tinted. Twin starts with the same paint
    // but no CarColor, and Bare has a renderer with an empty material list.
    void SetUp() override {
        platform::registerRenderTypes();
        garage::registerGarageTypes();
        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [
            {"name": "Car", "components": [
                {"type": "MeshRenderer", "fields": {"materials": [{"name": "paint", "texture": "car.png"}, {"name": "glass"}]}},
                {"type": "CarColor", "fields": {"carColor": [0.25, 0.5, 0.75, 0.5]}}]},
            {"name": "Twin", "components": [
                {"type": "MeshRenderer", "fields": {"materials": [{"name": "paint", "texture": "car.png"}]}}]},
            {"name": "Bare", "components": [{"type": "MeshRenderer"}, {"type": "CarColor"}]}]})"),
                                             "Test"));
    }
    // Returns a changeable reference, which lets a test overwrite the colour behind the
    // component's back. It suits Car and Twin only: on Bare, at(0) would throw.
    platform::Material& first(const char* name) { return engine.find(name)->getComponent<MeshRenderer>()->materials.at(0); }

    platform::Engine engine;
};

TEST_F(CarColorTest, TheFirstMaterialIsHeldAtTheTintEveryFrame) {
    const Color tint{0.25f, 0.5f, 0.75f, 0.5f};
    engine.frame(1 / 60.f);
    EXPECT_EQ(first("Car").color, tint);
    EXPECT_EQ(first("Car").texture, "car.png") << "only the colour changes";
    EXPECT_EQ(engine.find("Car")->getComponent<MeshRenderer>()->materials.at(1).color, Color::white());
    EXPECT_EQ(first("Twin").color, Color::white()) << "another renderer's copy is untouched";

    // Stands for other code recolouring the material; the next frame must put the tint back.
    first("Car").color = Color::red();
    engine.frame(1 / 60.f);
    EXPECT_EQ(first("Car").color, tint);

    // The field is read again as frames run, so a new tint takes effect without restarting the
    // component.
    engine.find("Car")->getComponent<CarColor>()->carColor = Color::red();
    engine.frame(1 / 60.f);
    EXPECT_EQ(first("Car").color, Color::red());
}

TEST_F(CarColorTest, ARendererWithoutMaterialsOrNoRendererIsLeftAlone) {
    // Several frames, because the tint is applied on each of them and none may add a slot to the
    // empty list.
    engine.runFrames(3);
    EXPECT_TRUE(engine.find("Bare")->getComponent<MeshRenderer>()->materials.empty()) << "no slot is added";
    platform::LogCapture logs;
    GameObject& none = engine.createObject("None");
    none.addComponent<CarColor>();
    engine.runFrames(3);
    // Three frames give a single line: the missing renderer is reported once and not on every
    // frame.
    EXPECT_EQ(logs.count("object \"None\" has no MeshRenderer"), 1u);
}

}  // namespace
