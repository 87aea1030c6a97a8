/*
 * Pins down the order in which component hooks run and what loading, switching, copying and
 * destroying objects does to them. Recorder components write label and hook name into one shared
 * journal, which the fixture clears before each test and the tests clear again between phases, so
 * a comparison sees just the calls since the last clear. Loading and activating objects fire awake
 * and enable at once, while start, update and late wait for engine.frame. The later tests cover
 * lookup by name, type and path, and access to fields and operations by name.
 */
#include <gtest/gtest.h>

#include "platform/log.h"
#include "recorder.h"

using namespace platform;
using coretest::journal;
using coretest::Recorder;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        coretest::registerTestTypes();
        // The journal is reached through a free function and is not part of the fixture, so
        // entries from an earlier test could otherwise still be there.
        journal().clear();
    }
    Engine engine;
};

Recorder& addRecorder(GameObject& o, const char* label) {
    auto* r = o.addComponent<Recorder>();
    r->label = label;
    return *r;
}

TEST_F(Lifecycle, SceneLoadRunsAwakeEnableThenStartBeforeFirstUpdateAndLateAfterAllUpdates) {
    Json scene = Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "a"}}]},
        {"name": "B", "components": [{"type": "Recorder", "fields": {"label": "b"}}]}]})");
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "Test"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
    journal().clear();
    engine.frame(1 / 60.f);
    // Loading went object by object, awake then enable. In a frame, start, update and late each
    // pass over both objects before the next begins.
    EXPECT_EQ(journal(), (std::vector<std::string>{"a.start", "b.start", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(Lifecycle, ActivationFollowsTheHierarchy) {
    GameObject& parent = engine.createObject("P");
    GameObject& child = engine.createObject("C", &parent);
    child.setActive(false);
    addRecorder(child, "c");
    EXPECT_TRUE(journal().empty()) << "an inactive object does not wake";

    parent.setActive(false);
    // The child's own flag is now on but the parent's is off, so the child stays inactive, and
    // awake waits until the whole chain is active.
    child.setActive(true);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(journal().empty());

    parent.setActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_EQ(journal(), (std::vector<std::string>{"c.awake", "c.enable"}));

    journal().clear();
    engine.frame(1 / 60.f);
    EXPECT_EQ(journal().front(), "c.start") << "an object activated later starts then";

    journal().clear();
    parent.setActive(false);
    EXPECT_EQ(journal(), (std::vector<std::string>{"c.disable"}));
    journal().clear();
    engine.frame(1 / 60.f);
    EXPECT_TRUE(journal().empty()) << "inactive components get no updates";
}

TEST_F(Lifecycle, BaseSwitchStopsUpdatesAndFiresHooks) {
    GameObject& o = engine.createObject("O");
    Recorder& r = addRecorder(o, "r");
    engine.frame(1 / 60.f);
    journal().clear();
    r.setOn(false);
    engine.frame(1 / 60.f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.disable"}));
    journal().clear();
    r.setOn(true);
    engine.frame(1 / 60.f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"r.enable", "r.update", "r.late"})) << "start runs once only";
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadEmpty) {
    GameObject& o = engine.createObject("Doomed");
    Recorder& r = addRecorder(o, "d");
    Handle<GameObject> ho = o.handle();
    Handle<Recorder> hr(&r);

    struct Killer : Component {
        Handle<GameObject> victim;
        bool seenDuringFrame = false;
        void update() override {
            if (victim) {
                Engine::current().destroy(*victim);
                // Read in the same update that asked for the destruction: the handle must still be
                // filled here and turn empty once the frame has ended.
                seenDuringFrame = bool(victim);
            }
        }
    };
    auto* k = engine.createObject("K").addComponent<Killer>();
    k->victim = ho;
    engine.frame(1 / 60.f);
    EXPECT_TRUE(k->seenDuringFrame) << "still there until the end of the frame";
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hr);
    EXPECT_TRUE(coretest::has("d.disable"));
    EXPECT_TRUE(coretest::has("d.destroy"));
    EXPECT_EQ(engine.find("Doomed"), nullptr);
}

TEST_F(Lifecycle, SceneChangeDestroysEverythingButPersistentObjects) {
    GameObject& keep = engine.createObject("Keeper");
    addRecorder(keep, "k");
    engine.dontDestroyOnLoad(keep);
    GameObject& gone = engine.createObject("Gone");
    Handle<GameObject> hg = gone.handle();
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [{"name": "New"}]})"), "Next"));
    EXPECT_FALSE(hg);
    EXPECT_NE(engine.find("Keeper"), nullptr);
    EXPECT_NE(engine.find("New"), nullptr);
    EXPECT_FALSE(coretest::has("k.destroy"));
}

TEST_F(Lifecycle, AFailingHookOrOperationIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void update() override { throw std::runtime_error("bad wheel"); }
    };
    // T comes before R in the scene, so a throw that ended the update pass would leave R without
    // its late entry.
    engine.createObject("T").addComponent<Thrower>();
    Recorder& r = addRecorder(engine.createObject("R"), "r");
    LogCapture logs;
    engine.frame(1 / 60.f);
    EXPECT_TRUE(logs.contains("update failed: bad wheel"));
    EXPECT_TRUE(coretest::has("r.late"));
    // The call counts as made because the operation was found; its failure goes to the log instead
    // of the return value.
    EXPECT_TRUE(callOperation(r, "Fail"));
    EXPECT_TRUE(logs.contains("Recorder on \"R\": Fail failed: boom"));
}

TEST_F(Lifecycle, FindsByNameTypeAndPath) {
    Json scene = Json::parse(R"({"objects": [
        {"name": "Canvas", "children": [
            {"name": "Panel", "active": false, "children": [
                {"name": "Button", "components": [{"type": "Recorder", "fields": {"label": "btn"}}]}]},
            {"name": "Panel", "children": [{"name": "Other"}]}]}]})");
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "T"));
    EXPECT_EQ(engine.find("Button"), nullptr) << "find sees active objects only";
    // Button itself is on, but the Panel above it is off, which is enough to hide it and its
    // Recorder from the default searches.
    EXPECT_EQ(engine.findObjectOfType<Recorder>(), nullptr);
    ASSERT_NE(engine.findObjectOfType<Recorder>(true), nullptr);
    GameObject* b = engine.findPath("Canvas/Panel/Button");
    ASSERT_NE(b, nullptr) << "paths take the first child of each name, active or not";
    EXPECT_EQ(b->path(), "Canvas/Panel/Button");
    // Two children are named Panel. The path enters the first and does not go back to try the
    // second, where Other lives.
    EXPECT_EQ(engine.findPath("Canvas/Panel/Other"), nullptr);
    EXPECT_EQ(b->getComponentInParent<Recorder>()->label, "btn");
    EXPECT_EQ(engine.findPath("Canvas")->getComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(engine.findPath("Canvas")->getComponentInChildren<Recorder>(true), nullptr);
    engine.findPath("Canvas/Panel")->setActive(true);
    // An @ followed by a type name gives the object that holds such a component, here after the
    // Panel above it has been switched on.
    EXPECT_EQ(engine.findPath("@Recorder"), b);
}

TEST_F(Lifecycle, InstantiateCopiesFieldsAndRemapsReferencesInsideTheCopy) {
    Json scene = Json::parse(R"({"objects": [
        {"name": "Outside"},
        {"name": "Bus", "components": [{"type": "Recorder", "fields": {
            "label": "bus", "counter": 3, "numbers": [1, 2], "target": "Bus/Door", "peer": "Bus/Door",
            "onTap": [{"target": "Bus/Door", "component": "Recorder", "method": "Bump"}]}}],
         "children": [{"name": "Door", "components": [{"type": "Recorder", "fields": {"label": "door", "target": "Outside"}}]}]}]})");
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "T"));
    GameObject& original = *engine.findPath("Bus");
    GameObject& copy = engine.instantiate(original);
    auto* r = copy.getComponent<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->counter, 3);
    EXPECT_EQ(r->numbers, (std::vector<int>{1, 2}));
    GameObject* door = copy.findChild("Door");
    ASSERT_NE(door, nullptr);
    // In the original, Bus/Door means the original's door. The copy has to point at its own door,
    // while Outside, which is not below Bus, keeps its target.
    EXPECT_EQ(r->target.get(), door);
    EXPECT_EQ(r->peer.get(), door->getComponent<Recorder>());
    EXPECT_EQ(door->getComponent<Recorder>()->target.get(), engine.findPath("Outside")) << "outside refs stay";
    r->onTap.invoke();
    // The copied tap call bumps the copy's door from 0 to 1 and leaves the original's at 0, so the
    // call's target was remapped as well.
    EXPECT_EQ(door->getComponent<Recorder>()->counter, 1);
    EXPECT_EQ(original.findChild("Door")->getComponent<Recorder>()->counter, 0);
}

TEST_F(Lifecycle, OperationsAndFieldsThroughReflection) {
    GameObject& o = engine.createObject("O");
    Recorder& r = addRecorder(o, "r");
    EXPECT_TRUE(o.sendMessage("Add", Arg(std::string("5"))));
    EXPECT_TRUE(o.sendMessage("Bump"));
    EXPECT_FALSE(o.sendMessage("Nope"));
    EXPECT_EQ(r.counter, 6);
    {
        LogCapture logs;  // a text that is not all number is a failed call, not a call with 0
        // A number with a tail, an empty text and plain letters make three failed calls: three log
        // lines, and the counter stays at 6.
        for (const char* bad : {"5x", "", "abc"}) o.sendMessage("Add", Arg(std::string(bad)));
        EXPECT_EQ(r.counter, 6);
        EXPECT_TRUE(logs.contains("Add failed: expected an integer, got \"5x\""));
        EXPECT_EQ(logs.lines().size(), 3u);
    }
    EXPECT_EQ(readField(r, "counter"), 6);
    // The fields written below hold no object references, so a context that resolves every path to
    // null is enough.
    struct NoPaths : LoadContext {
        GameObject* resolve(std::string_view) override { return nullptr; }
    } ctx;
    writeField(r, "label", "x", ctx);
    EXPECT_EQ(r.label, "x");
    // A value of the wrong type and an unknown field name throw to the caller here, unlike a
    // failing operation, which is logged.
    EXPECT_THROW(writeField(r, "counter", "x", ctx), FieldError);
    EXPECT_THROW(writeField(r, "missing", 1, ctx), FieldError);
}

}  // namespace
