/*
 * Drives UI input with scripted pointers and checks which element is hit, what it hears and when a
 * button taps. Each test loads the same scene, and the probes on three elements write to one
 * shared journal, so the order of events can be compared as a list. A press is remembered per
 * pointer id, and the matching release goes back to the pressed element. Later tests press,
 * release and tap by element instead of by screen point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/ui.h"

using namespace platform;

namespace {

/// Journals the pointer events its element receives and counts operation calls.
struct Probe : Component {
    std::string label = "p";  ///< prefix of journal entries
    int bumps = 0;
    // Stays null until the fixture sets it; entries noted before that are dropped. It points at
    // the fixture's vector, which the probe does not own.
    std::vector<std::string>* journal = nullptr;

    void note(const std::string& what) {
        if (journal) journal->push_back(label + "." + what);
    }
    void onPointerDown(const PointerEvent&) override { note("down"); }
    void onPointerUp(const PointerEvent&) override { note("up"); }
    void Bump() {
        ++bumps;
        note("bump");
    }
    // The names here must match the scene text: "label" is filled from the fields, and "Bump" is
    // what the onClick entries name as their method.
    static void reflect(Reflect<Probe>& r) { r.field("label", &Probe::label).op("Bump", &Probe::Bump); }
};

// Screen 1280x720, reference 1280x720 (1 pixel per unit). Overlay comes first in the file but
// sorts above; its canvas starts hidden.
const char* kScene = R"({"objects": [
  {"name": "Overlay", "components": [{"type": "Canvas", "fields": {"sortOrder": 5, "enabled": false}}],
   "children": [
     {"name": "Cover", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
       {"type": "Image"}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Back", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
       {"type": "Image"}]},
     {"name": "Horn", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [0, 0], "offsetMax": [100, 100]}},
       {"type": "Image"}, {"type": "Probe", "fields": {"label": "horn"}}]},
     {"name": "Buy", "components": [
       {"type": "RectTransform"},
       {"type": "Image"}, {"type": "Probe", "fields": {"label": "buy"}},
       {"type": "Button", "fields": {"onClick": [{"target": "Canvas/Buy", "component": "Probe", "method": "Bump"}]}}],
      "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]}},
          {"type": "Text", "fields": {"text": "Buy"}}]}]},
     {"name": "Locked", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-100, -100], "offsetMax": [0, 0]}},
       {"type": "Image"}, {"type": "Probe", "fields": {"label": "locked"}},
       {"type": "Button", "fields": {"interactable": false, "onClick": [{"target": "Canvas/Locked", "component": "Probe", "method": "Bump"}]}}]}
  ]}]})";

constexpr Vec2 kOnBuy{640, 360};
constexpr Vec2 kOnHorn{50, 50};
// Locked hangs from the corner at (1280, 720) with offsets of -100 to 0, so it spans 1180 to 1280
// by 620 to 720, with its middle here.
constexpr Vec2 kOnLocked{1230, 670};
constexpr Vec2 kOnBackOnly{400, 600};

class Pointer : public ::testing::Test {
protected:
    void SetUp() override {
        registerUiTypes();
        registerComponent<Probe>("Probe");
        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kScene), "Menu"));
        // Only elements with a Probe may be listed, because probe() dereferences the component
        // directly. This comes after loading, since the scene creates the probes.
        for (const char* path : {"Canvas/Horn", "Canvas/Buy", "Canvas/Locked"}) probe(path).journal = &journal;
    }
    GameObject& at(const char* path) {
        GameObject* o = engine.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Probe& probe(const char* path) { return *at(path).getComponent<Probe>(); }
    std::string hit(Vec2 p) {
        GameObject* o = ui().hitTest(p);
        return o ? o->path() : "-";
    }
    UiInput& ui() { return uiInput(); }

    Engine engine;
    std::vector<std::string> journal;
};

TEST_F(Pointer, HitsTopmostShownTargetBySortOrderThenHierarchy) {
    EXPECT_EQ(hit(kOnBuy), "Canvas/Buy") << "the button is above the background; its label lets the pointer through";
    EXPECT_EQ(hit(kOnBackOnly), "Canvas/Back");
    EXPECT_EQ(hit(kOnLocked), "Canvas/Locked") << "a locked button still covers what is below";
    EXPECT_EQ(hit({-1, 10}), "-");

    // Text does not catch the pointer unless told to. Once it does, the child wins over its parent
    // because it comes later in the hierarchy.
    at("Canvas/Buy/Label").getComponent<Text>()->raycastTarget = true;
    EXPECT_EQ(hit(kOnBuy), "Canvas/Buy/Label");

    at("Overlay").getComponent<Canvas>()->enabled = true;
    EXPECT_EQ(hit(kOnBuy), "Overlay/Cover") << "a higher sort order wins over later hierarchy order";

    // The overlay canvas stays enabled but has no shown target left, and hiding Buy hides its
    // label too, so the hit falls through to the background.
    at("Overlay/Cover").setActive(false);
    at("Canvas/Buy").setActive(false);
    EXPECT_EQ(hit(kOnBuy), "Canvas/Back");
}

TEST_F(Pointer, ButtonTapsOnlyWhenDownAndUpAreOnIt) {
    ui().pointerDown(kOnBuy);
    EXPECT_TRUE(at("Canvas/Buy").getComponent<Button>()->isPressed());
    // The release at (650, 370) is still on the button; it need not be at the point of the press.
    ui().pointerUp(kOnBuy + Vec2{10, 10});
    EXPECT_EQ(probe("Canvas/Buy").bumps, 1);

    // Pressed, dragged off and released elsewhere: the button hears the release but does not tap.
    ui().pointerDown(kOnBuy);
    ui().pointerUp(kOnBackOnly);
    EXPECT_EQ(probe("Canvas/Buy").bumps, 1);
    EXPECT_FALSE(at("Canvas/Buy").getComponent<Button>()->isPressed());

    // Down elsewhere, up on the button: no tap either.
    ui().pointerDown(kOnBackOnly);
    ui().pointerUp(kOnBuy);
    EXPECT_EQ(probe("Canvas/Buy").bumps, 1);
    // The third gesture leaves no entry at all: the button was not pressed, so it does not hear
    // the release.
    EXPECT_EQ(journal, (std::vector<std::string>{"buy.down", "buy.up", "buy.bump", "buy.down", "buy.up"}));
}

TEST_F(Pointer, EveryTapThatReachesAButtonClicksOnceAndOthersAreQuiet) {
    registerAudioTypes();
    auto silent = std::make_unique<SilentAudio>();
    // The reference is taken before the pointer is moved away. The service then owns the object,
    // which stays at the same address.
    SilentAudio& speaker = *silent;
    engine.addService(std::make_unique<AudioService>(std::move(silent)));
    // Runs one frame, then counts the click voices that exist at that moment, not all clicks so
    // far. Earlier clicks must have ended before a new count means anything.
    auto clicks = [&] {
        engine.runFrames(1);
        int n = 0;
        for (const auto& [id, v] : speaker.voices()) n += v.clip == "click";
        return n;
    };
    ui().pointerDown(kOnBuy);
    EXPECT_EQ(clicks(), 0) << "a press alone is no tap";
    ui().pointerUp(kOnBuy);
    EXPECT_EQ(clicks(), 1);
    engine.runSeconds(1.f);
    EXPECT_EQ(clicks(), 0) << "the click's voice is given back once it has sounded";

    const Vec2 quiet[][2] = {{kOnBuy, kOnBackOnly}, {kOnLocked, kOnLocked}, {kOnHorn, kOnHorn}};
    for (const auto& [down, up] : quiet) {
        ui().pointerDown(down);
        ui().pointerUp(up);
        EXPECT_EQ(clicks(), 0) << "dragged off, a locked button, an element with no button";
    }
    // Both presses are held together under their own ids, and each release ends only its own. The
    // two voices overlap, so one count sees both.
    ui().pointerDown(kOnBuy, 1);
    ui().pointerDown(kOnBuy, 2);
    ui().pointerUp(kOnBuy, 1);
    ui().pointerUp(kOnBuy, 2);
    EXPECT_EQ(clicks(), 2) << "two fingers, two taps";
}

TEST_F(Pointer, ReleaseGoesToThePressedElementWhereverThePointerIs) {
    ui().pointerDown(kOnHorn, 3);
    EXPECT_EQ(ui().pressed(3), &at("Canvas/Horn"));
    // The pointer is over Buy here, yet Horn hears the release and Buy hears nothing.
    ui().pointerUp(kOnBuy, 3);
    EXPECT_EQ(journal, (std::vector<std::string>{"horn.down", "horn.up"}));
    EXPECT_EQ(ui().pressed(3), nullptr);
    EXPECT_EQ(probe("Canvas/Buy").bumps, 0);
}

TEST_F(Pointer, LockedButtonTakesNothingAndBlocksWhatIsBelow) {
    ui().pointerDown(kOnLocked);
    ui().pointerUp(kOnLocked);
    EXPECT_TRUE(journal.empty());
    // Neither the locked button nor the background under it counts as pressed.
    EXPECT_EQ(ui().pressed(), nullptr);

    at("Canvas/Locked").getComponent<Button>()->interactable = true;
    ui().pointerDown(kOnLocked);
    ui().pointerUp(kOnLocked);
    EXPECT_EQ(probe("Canvas/Locked").bumps, 1);
}

TEST_F(Pointer, ButtonMadeLockedWhileHeldDoesNotTap) {
    ui().pointerDown(kOnBuy);
    // The release still lands on the button, so the tap can only be stopped by looking at
    // interactable again after the press.
    at("Canvas/Buy").getComponent<Button>()->interactable = false;
    ui().pointerUp(kOnBuy);
    EXPECT_EQ(probe("Canvas/Buy").bumps, 0);
}

struct TapCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get the engine as
    // an argument.
    void (*prepare)(Engine&);
    bool taken;
};

class TapByPath : public Pointer, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapByPath, TapsLikeAPlayerOrDoesNothing) {
    const auto& c = GetParam();
    c.prepare(engine);
    EXPECT_EQ(tap(at("Canvas/Buy")), c.taken);
    EXPECT_EQ(probe("Canvas/Buy").bumps, c.taken ? 1 : 0);
    // A refused tap must not send even the down and up events.
    EXPECT_EQ(journal.empty(), !c.taken);
}

const TapCase kTaps[] = {
    {"shown", [](Engine&) {}, true},
    // Whatever covers it: a scripted tap names the element, not a point.
    {"covered_by_overlay", [](Engine& e) { e.findPath("Overlay")->getComponent<Canvas>()->enabled = true; }, true},
    {"inactive", [](Engine& e) { e.findPath("Canvas/Buy")->setActive(false); }, false},
    {"parent_inactive", [](Engine& e) { e.findPath("Canvas")->setActive(false); }, false},
    {"canvas_hidden", [](Engine& e) { e.findPath("Canvas")->getComponent<Canvas>()->enabled = false; }, false},
    {"canvas_switched_off", [](Engine& e) { e.findPath("Canvas")->getComponent<Canvas>()->setOn(false); }, false},
    {"not_interactable", [](Engine& e) { e.findPath("Canvas/Buy")->getComponent<Button>()->interactable = false; }, false},
};

// This text ends the generated test's name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TapByPath, ::testing::ValuesIn(kTaps), [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pointer, PressAndReleaseByPath) {
    EXPECT_FALSE(release(at("Canvas/Horn"))) << "nothing was pressed";
    EXPECT_TRUE(press(at("Canvas/Horn")));
    EXPECT_TRUE(release(at("Canvas/Horn")));
    EXPECT_EQ(journal, (std::vector<std::string>{"horn.down", "horn.up"}));

    // Pressed on one element and released on another: the pressed one hears the release, no tap.
    journal.clear();
    EXPECT_TRUE(press(at("Canvas/Buy")));
    // The argument names the element the pointer is over. The result is true because something was
    // pressed, even though it was another element.
    EXPECT_TRUE(release(at("Canvas/Horn")));
    EXPECT_EQ(journal, (std::vector<std::string>{"buy.down", "buy.up"}));
    EXPECT_EQ(probe("Canvas/Buy").bumps, 0);

    // A second press without a release first lets go of the first element without a tap.
    journal.clear();
    EXPECT_TRUE(press(at("Canvas/Buy")));
    EXPECT_TRUE(press(at("Canvas/Horn")));
    EXPECT_TRUE(release(at("Canvas/Horn")));
    EXPECT_EQ(journal, (std::vector<std::string>{"buy.down", "buy.up", "horn.down", "horn.up"}));
}

TEST_F(Pointer, TapRunsSceneActionsThenCodeListenersAndSurvivesHidingItsPanel) {
    Button* buy = at("Canvas/Buy").getComponent<Button>();
    buy->onClick.addListener([&] {
        journal.push_back("listener");
        engine.findPath("Canvas")->setActive(false);  // the tap closes its own menu
    });
    // The tap still counts although the listener hides the whole canvas while it runs. The next
    // one is refused because the button is no longer shown.
    EXPECT_TRUE(tap(at("Canvas/Buy")));
    EXPECT_EQ(journal, (std::vector<std::string>{"buy.down", "buy.up", "buy.bump", "listener"}));
    EXPECT_FALSE(tap(at("Canvas/Buy")));
}

TEST_F(Pointer, FailingHandlerIsLoggedAndTheTapGoesOn) {
    LogCapture logs;
    at("Canvas/Buy").getComponent<Button>()->onClick.addListener([] { throw std::runtime_error("boom"); });
    EXPECT_TRUE(tap(at("Canvas/Buy")));
    EXPECT_EQ(probe("Canvas/Buy").bumps, 1);
    EXPECT_TRUE(logs.contains("boom"));
    EXPECT_TRUE(tap(at("Canvas/Buy")));
    EXPECT_EQ(probe("Canvas/Buy").bumps, 2);
}

TEST_F(Pointer, DestroyedPressedElementIsForgotten) {
    ui().pointerDown(kOnHorn);
    engine.destroy(at("Canvas/Horn"));
    // Nothing is left to receive this release, so no "horn.up" follows. The journal outlives the
    // element because the fixture holds it.
    ui().pointerUp(kOnHorn);
    EXPECT_EQ(journal, (std::vector<std::string>{"horn.down"}));
    EXPECT_EQ(ui().pressed(), nullptr);
}

}  // namespace
