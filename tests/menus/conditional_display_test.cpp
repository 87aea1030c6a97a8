// The components that show or hide their object's children (or the object itself) by one
// condition of the game's state.
#include <gtest/gtest.h>

#include "data/Database.h"
#include "garage/Marketing.h"
#include "menus/ShowChance.h"
#include "menus/sound_toggle.h"
#include "platform/audio.h"
#include "menu_fixture.h"

namespace {

using menutest::comp;
using menutest::Json;
using menutest::node;

// The children start in opposite states, A active and B not, so children() reads "mixed" until the
// component has acted. A result of "shown" or "hidden" therefore proves that it set both.
Json display(const std::string& name, Json component, bool active = true) {
    return node(name, Json::array({std::move(component)}), Json::array({node("A"), node("B", Json::array(), Json::array(), false)}), active);
}

class ConditionalDisplayTest : public menutest::MenuFixture {
protected:
    /// Both children in the same state, as every display decides them together.
    std::string children(const std::string& path) {
        // Reads each child's own flag, so the result does not depend on whether the parent is
        // active.
        const bool a = activeSelf(path + "/A"), b = activeSelf(path + "/B");
        if (a != b) return "mixed";
        return a ? "shown" : "hidden";
    }
    // Switching off first makes the second call a real activation, which is when the displays that
    // decide only once look at their condition again.
    void reenable(const std::string& path) {
        at(path).setActive(false);
        at(path).setActive(true);
    }
};

TEST_F(ConditionalDisplayTest, IfHasLevelAndIfLevelIsDecideEachTimeTheirObjectComesUp) {
    // Has to be stored before play(), because these displays decide as their objects come up.
    engine.store().setString("LoadingLevel", "7");
    play(Json::array({display("Has1", comp("IfHasLevel", {{"level", "1"}})),
                      display("HasNot1", comp("IfHasLevel", {{"hasNot", true}, {"level", "1"}})),
                      display("Is7", comp("IfLevelIs", {{"level", "7"}})),
                      display("IsNot7", comp("IfLevelIs", {{"isNot", true}, {"level", "7"}})),
                      display("IsNot17", comp("IfLevelIs", {{"isNot", true}, {"level", "17"}}))}));
    EXPECT_EQ(children("Has1"), "hidden");
    EXPECT_EQ(children("HasNot1"), "shown");
    EXPECT_EQ(children("Is7"), "shown");
    EXPECT_EQ(children("IsNot7"), "hidden");
    EXPECT_EQ(children("IsNot17"), "shown");
    EXPECT_TRUE(activeSelf("Has1")) << "the display's own object keeps its state";

    Database::Instance().addLevel("1");
    engine.store().setString("LoadingLevel", "17");
    // The conditions have changed by now, but a frame alone must not make the displays look again.
    engine.frame(1.f / 60.f);
    EXPECT_EQ(children("Has1"), "hidden") << "decided on activation only";
    for (const char* p : {"Has1", "HasNot1", "Is7", "IsNot17"}) reenable(p);
    EXPECT_EQ(children("Has1"), "shown");
    EXPECT_EQ(children("HasNot1"), "hidden");
    // The level is now "17", which contains "7": Is7 going hidden shows that names are compared
    // whole.
    EXPECT_EQ(children("Is7"), "hidden");
    EXPECT_EQ(children("IsNot17"), "hidden");
}

TEST_F(ConditionalDisplayTest, IfCarIsFollowsTheGaragesShownBusEveryFrame) {
    Database::Instance().CurrentBus(0);
    play(Json::array({node("Garage", Json::array({comp("Marketing", {{"selectedBusIndex", 0}})})),
                      display("Golf", comp("IfCarIs", {{"marketing", "Garage"}, {"car", "golf"}}))}));
    EXPECT_EQ(children("Golf"), "hidden");
    get<Marketing>("Garage").selectedBusIndex = 1;  // browsing, not buying: the current bus stays 0
    // Nothing is reactivated here, so the change can only come from the check made in the frame.
    engine.frame(1.f / 60.f);
    EXPECT_EQ(children("Golf"), "shown");
}

TEST_F(ConditionalDisplayTest, IfCarIsWithoutAGarageOrWithAnIndexOutsideTheCatalogueHidesAndLogsOnce) {
    play(Json::array({node("Garage", Json::array({comp("Marketing")})),
                      display("Bad", comp("IfCarIs", {{"marketing", "Garage"}, {"car", "golf"}})),
                      display("None", comp("IfCarIs", {{"car", "golf"}}))}));
    get<Marketing>("Garage").selectedBusIndex = 19;  // the garage sets it at start-up: spoil it after
    // With A raised by hand, "hidden" below means that the component switched it off after the
    // index went bad, not that it was still down from start-up.
    at("Bad/A").setActive(true);
    // Three frames in the same bad state must still give one log line for each object.
    engine.runFrames(3);
    EXPECT_EQ(children("Bad"), "hidden");
    EXPECT_EQ(children("None"), "hidden");
    EXPECT_EQ(logs.count("Bad: the garage shows bus 19, outside the catalogue; hiding the children"), 1u);
    EXPECT_EQ(logs.count("None: field marketing: no garage; hiding the children"), 1u);
}

TEST(ShowChanceDraw, ShowsWhenThePercentIsAboveTheDraw) {
    struct Case {
        // The comparison is strict: with draws from 0 to 99, 0 percent never shows, 100 always
        // does, and 50 shows for the 50 draws 0 to 49. The 49.5 case shows that the fraction is
        // kept, since 49 against a draw of 49 would hide.
        float percent;
        int r;
        bool shows;
    } cases[] = {{50, 49, true}, {50, 50, false}, {0, 0, false}, {100, 99, true}, {49.5f, 49, true}};
    for (const Case& c : cases) {
        ShowChance s;
        s.chancePercent = c.percent;
        EXPECT_EQ(s.shows(c.r), c.shows) << c.percent << " vs " << c.r;
    }
}

TEST_F(ConditionalDisplayTest, ShowChanceDrawsAgainOnEveryActivationAndLogsTheOutcome) {
    // A fixed seed gives the same draws on each run, so the bounds on the count below cannot fail
    // now and then.
    engine.random().seed(3);
    play(Json::array({display("Half", comp("ShowChance")), display("Never", comp("ShowChance", {{"chancePercent", 0}})),
                      display("Always", comp("ShowChance", {{"chancePercent", 100}}))}));
    int shown = 0;
    for (int i = 0; i < 200; ++i) {
        for (const char* p : {"Half", "Never", "Always"}) reenable(p);
        EXPECT_EQ(children("Never"), "hidden");
        EXPECT_EQ(children("Always"), "shown");
        ASSERT_NE(children("Half"), "mixed");
        shown += children("Half") == "shown";
    }
    // An even chance gives about 100 of 200 with a standard deviation near 7, so both bounds lie
    // more than five deviations away.
    EXPECT_GT(shown, 60);
    EXPECT_LT(shown, 140);
    // Three displays each log one outcome per activation: once when the scene starts and 200 times
    // in the loop, 603 lines in all.
    EXPECT_EQ(logs.count("True") + logs.count("False"), 3u * 201u);
}

TEST_F(ConditionalDisplayTest, ShowOneTimeShowsOnlyTheFirstOfTwoObjectsWithOneIdAndOnlyOnce) {
    // Order matters: Hint comes before Hint2 and uses up the id they share, so Hint2 is put away
    // in the same start. This component switches its own object, not the children.
    Json scene = Json::array({node("Hint", Json::array({comp("ShowOneTime", {{"UniqueId", "controls"}})})),
                              node("Hint2", Json::array({comp("ShowOneTime", {{"UniqueId", "controls"}})})),
                              node("Other", Json::array({comp("ShowOneTime", {{"UniqueId", "other"}})}))});
    play(scene);
    EXPECT_TRUE(activeSelf("Hint"));
    EXPECT_FALSE(activeSelf("Hint2"));
    EXPECT_TRUE(activeSelf("Other"));
    // The id becomes part of a key in the store, and that key is what the second play() below runs
    // into.
    EXPECT_EQ(engine.store().getInt("1Time_Class_controls"), 1);

    Database::Instance().Reset();  // the keys outlive a reset of the player's data
    // The same scene again: both ids are used up, so even Other, which had its id to itself, stays
    // away.
    play(scene);
    EXPECT_FALSE(activeSelf("Hint"));
    EXPECT_FALSE(activeSelf("Other"));
}

TEST_F(ConditionalDisplayTest, HideUnderResultPutsTheHintAwayForGoodOnceAResultShows) {
    Json result = node("Result");
    result["active"] = false;
    play(Json::array({node("Hint", Json::array({comp("ShowOneTime", {{"UniqueId", "controls"}}),
                                                 comp("HideUnderResult", {{"results", "Result"}})})),
                      result}));
    // An inactive result must leave the hint alone, however many frames pass.
    engine.runFrames(3);
    EXPECT_TRUE(activeSelf("Hint")) << "no result yet";
    at("Result").setActive(true);  // the win panel opens
    engine.frame(1.f / 60.f);
    EXPECT_FALSE(activeSelf("Hint"));
    // Hiding is one-way here, unlike GiveWay, which restores what it hid.
    at("Result").setActive(false);  // continued after a loss: the hint stays away
    engine.runFrames(3);
    EXPECT_FALSE(activeSelf("Hint"));
}

TEST_F(ConditionalDisplayTest, GiveWayPutsItsControlsAwayWhileAnyPanelIsUpAndBringsBackOnlyThoseItHid) {
    auto hidden = [](const std::string& name) { return node(name, Json::array(), Json::array(), false); };
    // Options lies inside the menu and Quiz outside it, so panels are found by path anywhere in
    // the scene. Inner stays inactive throughout: a panel counts as up by its own state, whatever
    // its children do.
    play(Json::array({node("Menu",
                           Json::array({comp("GiveWay", {{"controls", Json::array({"Menu/More", "Menu/Gift"})},
                                                         {"panels", Json::array({"Menu/Options", "Quiz"})}})}),
                           Json::array({node("More"), node("Gift"), hidden("Options")})),
                      node("Quiz", Json::array(), Json::array({hidden("Inner")}), false)}));
    // Lists the controls that are up. "More " keeps its trailing space when Gift is down, which
    // the last check relies on.
    auto shown = [&] { return std::string(activeSelf("Menu/More") ? "More " : "") + (activeSelf("Menu/Gift") ? "Gift" : ""); };
    EXPECT_EQ(shown(), "More Gift");
    at("Menu/Options").setActive(true);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(shown(), "") << "put away in the frame the panel opened";
    // Quiz goes up before Options comes down and no frame runs in between, so the component never
    // sees a moment without a panel.
    at("Quiz").setActive(true);
    at("Menu/Options").setActive(false);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(shown(), "") << "either panel is enough";
    at("Quiz").setActive(false);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(shown(), "More Gift") << "back once no panel is up";

    // Gift is already down when the panel opens, so GiveWay hides only More and later brings back
    // only More.
    at("Menu/Gift").setActive(false);  // paid for good by its own component
    at("Menu/Options").setActive(true);
    engine.frame(1.f / 60.f);
    at("Menu/Options").setActive(false);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(shown(), "More ") << "a control that was down before stays down";
}

/// A swatch of the paint panel with its three marks (each hidden to begin with).
Json swatch(const std::string& name, const std::string& car, bool texture, int index) {
    Json marks = Json::array();
    // All marks start hidden, so one that is visible later was switched on by the component.
    for (const char* m : {"Worn", "Owned", "InUse"}) marks.push_back(node(m, Json::array(), Json::array(), false));
    // The mark paths begin with the swatch's own name, so a swatch has to be placed at the top
    // level of the scene.
    return node(name,
                Json::array({comp("SwatchMarks", {{"marketing", "Garage"}, {"car", car}, {"isTexture", texture}, {"index", index},
                                                  {"worn", name + "/Worn"}, {"owned", name + "/Owned"}, {"inUse", name + "/InUse"}})}),
                marks);
}

TEST_F(ConditionalDisplayTest, SwatchMarksShowTheLookOnShowTheOwnedOnesAndTheCurrentBussOwn) {
    Database& db = Database::Instance();
    // The purchase and the current look are stored before play(), since the garage takes its
    // opening selection from them.
    db.CurrentBus(1);  // golf, in its paint 2
    db.BuyBusMaterial(1, false, 2);
    db.CurrentBusMaterialIndex(2);
    db.CurrentBusMaterialIsTexture(false);
    play(Json::array({node("Garage", Json::array({comp("Marketing")})), swatch("C0", "golf", false, 0), swatch("C2", "golf", false, 2),
                      swatch("C3", "golf", false, 3), swatch("T2", "golf", true, 2), swatch("S2", "subaru", false, 2)}));
    // Joins the visible marks in a fixed order. "worn " and "owned " carry a trailing space and
    // "in use" does not, hence the spaces in the expected strings.
    auto marks = [&](const std::string& s) {
        return std::string(activeSelf(s + "/Worn") ? "worn " : "") + (activeSelf(s + "/Owned") ? "owned " : "") +
               (activeSelf(s + "/InUse") ? "in use" : "");
    };
    EXPECT_EQ(marks("C2"), "worn owned in use") << "the garage opens on the current bus in its own look";

    Marketing& garage = get<Marketing>("Garage");
    // Only the garage's selection changes, not the database. So "worn" moves from C2 to C3, while
    // C2 keeps "owned" and "in use", which come from the stored data.
    garage.selectedMaterialIndex = 3;  // the player taps paint 3, not owned: the showroom bus wears it
    engine.frame(1.f / 60.f);
    EXPECT_EQ(marks("C0"), "owned ") << "the factory paint is owned from the start";
    EXPECT_EQ(marks("C2"), "owned in use");
    EXPECT_EQ(marks("C3"), "worn ");
    EXPECT_EQ(marks("T2"), "") << "livery 2 is not paint 2";
    EXPECT_EQ(marks("S2"), "") << "another bus's paint 2";

    db.BuyBusMaterial(1, false, 3);  // bought: it becomes the current look at once
    // The selection is still 3, so C3 now has all three marks. C2 loses "in use" but remains
    // owned.
    db.CurrentBusMaterialIndex(3);
    engine.frame(1.f / 60.f);
    EXPECT_EQ(marks("C3"), "worn owned in use");
    EXPECT_EQ(marks("C2"), "owned ");
}

TEST_F(ConditionalDisplayTest, SoundIconsOfBothButtonsFollowTheVolumeWhicheverChangedIt) {
    auto soundButton = [](const std::string& name) {
        return node(name, Json::array({comp("SoundIcons")}), Json::array({node("open"), node("off", Json::array(), Json::array(), false)}));
    };
    // The volume is global and could still be muted by an earlier test, and the toggles below
    // count on starting with sound on.
    platform::AudioListener::setVolume(1.f);
    play(Json::array({soundButton("MenuSound"), soundButton("OptionsSound")}));
    // Only one button is pressed, yet both must change: each takes its icon from the shared volume
    // and not from its own press.
    menus::toggleMute(&at("OptionsSound"));  // muted in the options
    engine.frame(1.f / 60.f);
    for (const char* b : {"MenuSound", "OptionsSound"}) {
        EXPECT_FALSE(activeSelf(std::string(b) + "/open")) << b;
        EXPECT_TRUE(activeSelf(std::string(b) + "/off")) << b;
    }
    // Pressed on the other button this time, and the icons checked are those of the button that
    // was not touched.
    menus::toggleMute(&at("MenuSound"));  // and back on from the main menu
    engine.frame(1.f / 60.f);
    EXPECT_TRUE(activeSelf("OptionsSound/open"));
    EXPECT_FALSE(activeSelf("OptionsSound/off"));
}

}  // namespace
