// The level's hazards and displays: lose panels, time and pearl displays, trigger relays,
// forbidden obstacles, the horn and the spinning decoration.
#include "mission/Camera_movement.h"
#include "mission/ColliderTrigger.h"
#include "mission/Korna.h"
#include "mission/LoseReason.h"
#include "mission/OnCollideLostGame.h"
#include "mission/PearlIndicator.h"
#include "mission/Rotator.h"
#include "mission/StartPointScript.h"
#include "mission/TimeIndicator.h"
#include "mission/number_text.h"
#include "mission_fixture.h"
#include "platform/input.h"
#include "platform/time.h"

using namespace missiontest;
using platform::Vec3;

namespace {

// Drives the level's small components one at a time, either on objects built in code or in a scene
// loaded from JSON, and steps the engine to reach their timers and contacts. Displays are checked
// just before and just after a refresh is due. Triggers and obstacles use moving bodies, so enter,
// exit and contact come from the physics rather than from direct calls. Several cases run without
// a mission, where the component has to stay idle. Pure text formatting is tested by value tables
// with no scene at all.
class Hazards : public MissionTest {};

TEST_F(Hazards, LoseReasonShowsAllDirectChildrenOnlyForItsOwnReason) {
    platform::GameObject& panel = engine.createObject("Panel");
    auto* lr = panel.addComponent<LoseReason>();
    lr->reason = Reason::timesup;
    platform::GameObject& a = engine.createObject("A", &panel);
    platform::GameObject& b = engine.createObject("B", &panel);
    platform::GameObject& grandchild = engine.createObject("G", &b);
    // B starts off so that Set has to switch it on, and G starts off so that a change reaching
    // below the direct children would show.
    b.setActive(false);
    grandchild.setActive(false);

    lr->Set(Reason::timesup);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(grandchild.activeSelf());  // grandchildren keep their own state
    // A reason other than the panel's own hides the children but leaves the panel object itself
    // active.
    lr->Set(Reason::lose);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
}

struct TimeCase {
    float remaining;
    const char* text;
};
inline std::ostream& operator<<(std::ostream& os, const TimeCase& c) { return os << c.remaining << " s"; }
class TimeText : public ::testing::TestWithParam<TimeCase> {};

// Fractions are dropped, not rounded: 605.7 becomes 605 s, which is 10 minutes and 5 seconds,
// "10:05".
TEST_P(TimeText, WholeSecondsAsMinutesAndTwoDigitSeconds) {
    EXPECT_EQ(TimeIndicator::format(GetParam().remaining), GetParam().text);
}

// 3599.99 must not round up to "60:00", 0.4 already reads as zero, and 7200 shows that minutes run
// on past 59 with no hours part.
INSTANTIATE_TEST_SUITE_P(Remaining, TimeText,
                         ::testing::Values(TimeCase{605.7f, "10:05"}, TimeCase{59.2f, "0:59"}, TimeCase{0.4f, "0:00"},
                                           TimeCase{60.f, "1:00"}, TimeCase{3599.99f, "59:59"}, TimeCase{7200.f, "120:00"}));

TEST_F(Hazards, TimeIndicatorRefreshesEverySecondAndHidesForGoodWhenTimeIsUp) {
    Json scene = levelScene({.life = 1, .time = 3.f});
    scene["objects"].push_back({{"name", "Clock"},
                                {"components", Json::array({Json{{"type", "Text"}},
                                                            Json{{"type", "TimeIndicator"}, {"fields", {{"text", "Clock"}}}}})}});
    loadJson(scene);
    auto& clock = obj("Clock");
    auto* text = clock.getComponent<platform::Text>();
    // Before the first refresh the text is still empty; the indicator writes nothing at start.
    engine.runSeconds(0.9f);
    EXPECT_EQ(text->text, "");
    engine.runSeconds(0.2f);  // first refresh at 1 s: 2 s left
    EXPECT_EQ(text->text, "0:02");
    // The scene sets only the text field, so the indicator must have found the mission by itself.
    EXPECT_EQ(clock.getComponent<TimeIndicator>()->sp.get(), &sp());
    engine.runSeconds(1.f);
    EXPECT_EQ(text->text, "0:01");
    engine.runSeconds(1.f);  // 0 left: hidden
    EXPECT_FALSE(clock.activeSelf());
    sp().ResetGame();  // 30 s more do not bring it back
    // Long enough for further refreshes, had hiding the clock not ended them.
    engine.runSeconds(2.f);
    EXPECT_FALSE(clock.activeSelf());
}

// The clock is visible until the first refresh at 1 s, which is when the missing limit is noticed.
// It has no Text component, so hiding has to work without one.
TEST_F(Hazards, TimeIndicatorHidesAtItsFirstRefreshInALevelWithoutLimit) {
    Json scene = levelScene({});
    scene["objects"].push_back({{"name", "Clock"}, {"components", Json::array({Json{{"type", "TimeIndicator"}}})}});
    loadJson(scene);
    engine.runSeconds(0.9f);
    EXPECT_TRUE(active("Clock"));
    engine.runSeconds(0.2f);
    EXPECT_FALSE(active("Clock"));
}

TEST_F(Hazards, TimeIndicatorWithoutAMissionDoesNothing) {
    platform::GameObject& clock = engine.createObject("Clock");
    auto* text = clock.addComponent<platform::Text>();
    clock.addComponent<TimeIndicator>()->text = text;
    // Three refresh periods pass; without a mission the clock is neither hidden nor written to.
    engine.runSeconds(3.f);
    EXPECT_TRUE(clock.activeSelf());
    EXPECT_EQ(text->text, "");
}

struct GroupCase {
    int value;
    const char* text;
};
inline std::ostream& operator<<(std::ostream& os, const GroupCase& c) { return os << c.value; }
class Grouped : public ::testing::TestWithParam<GroupCase> {};

// The sign stands outside the padding and the grouping: -5 is padded as 5 to "05" and becomes
// "-05", while 1234567 splits from the right into 1, 234 and 567.
TEST_P(Grouped, AtLeastTwoDigitsInGroupsOfThree) { EXPECT_EQ(mission::groupedNumber(GetParam().value), GetParam().text); }

// The last value is the smallest int, written as a subtraction because 2147483648 does not fit an
// int literal. It has no positive int counterpart, so a formatter that simply negated its argument
// would overflow here.
INSTANTIATE_TEST_SUITE_P(Balances, Grouped,
                         ::testing::Values(GroupCase{0, "00"}, GroupCase{5, "05"}, GroupCase{9, "09"}, GroupCase{10, "10"},
                                           GroupCase{999, "999"}, GroupCase{1000, "1,000"}, GroupCase{10000, "10,000"},
                                           GroupCase{1234567, "1,234,567"}, GroupCase{-5, "-05"},
                                           GroupCase{-2147483647 - 1, "-2,147,483,648"}));

// The first frame shows the balance at once, padded to "07". The new balance is not seen at 0.5 s
// and appears after the 1 s refresh. No field is set, so the indicator uses the Text on its own
// object.
TEST_F(Hazards, PearlIndicatorShowsTheBalanceAtStartAndEverySecond) {
    Database::Instance().Pearl(7);
    platform::GameObject& o = engine.createObject("Pearls");
    auto* text = o.addComponent<platform::Text>();
    o.addComponent<PearlIndicator>();
    engine.frame(1.f / 60.f);
    EXPECT_EQ(text->text, "07");
    Database::Instance().Pearl(12500);
    engine.runSeconds(0.5f);
    EXPECT_EQ(text->text, "07");
    engine.runSeconds(0.6f);
    EXPECT_EQ(text->text, "12,500");
}

/// A trigger volume at the origin and a body that falls through it from above.
class Trigger : public MissionTest {
protected:
    // The volume spans 0.5 m above and below the origin. The ball, radius 0.3, starts at height 3,
    // so it falls 2.2 m before it touches the volume and 3.8 m before it has left it. Both tags
    // are parameters so that a test can make them match or differ.
    ColliderTrigger& build(const std::string& filterTag, const std::string& bodyTag) {
        platform::GameObject& volume = engine.createObject("Volume");
        auto* box = volume.addComponent<platform::BoxCollider>();
        // As a trigger the box reports the ball without stopping it; a solid box would hold the
        // ball and no exit would follow.
        box->isTrigger = true;
        box->size = {4, 1, 4};
        box->refresh();
        auto* relay = volume.addComponent<ColliderTrigger>();
        relay->tag = filterTag;
        relay->enter.addListener([this] { ++entered; });
        relay->exit.addListener([this] { ++exited; });
        platform::GameObject& ball = engine.createObject("Ball");
        ball.setTag(bodyTag);
        ball.transform().setPosition({0, 3, 0});
        ball.addComponent<platform::Rigidbody>();
        auto* sphere = ball.addComponent<platform::SphereCollider>();
        sphere->radius = 0.3f;
        sphere->refresh();
        return *relay;
    }
    int entered = 0;
    int exited = 0;
};

struct FilterCase {
    const char* filter;
    const char* bodyTag;
    bool fires;
};
inline std::ostream& operator<<(std::ostream& os, const FilterCase& c) { return os << "filter \"" << c.filter << "\" body \"" << c.bodyTag << "\""; }
class TriggerFilter : public Trigger, public ::testing::WithParamInterface<FilterCase> {};

// Expecting exactly one of each also catches a relay that fires again on every step the ball
// spends inside.
TEST_P(TriggerFilter, FiresEnterAndExitForMatchingBodies) {
    build(GetParam().filter, GetParam().bodyTag);
    engine.runSeconds(2.f);
    EXPECT_EQ(entered, GetParam().fires ? 1 : 0);
    EXPECT_EQ(exited, GetParam().fires ? 1 : 0);
}

// An empty filter lets any tag through. Otherwise the tags must be equal including case, so
// "player" does not pass "Player".
INSTANTIATE_TEST_SUITE_P(Tags, TriggerFilter,
                         ::testing::Values(FilterCase{"", "Whatever", true}, FilterCase{"Player", "Player", true},
                                           FilterCase{"Player", "Untagged", false}, FilterCase{"Player", "player", false}));

TEST_F(Trigger, SwitchedOffItFiresNothing) {
    // Disabled before the first physics step, so neither the enter nor the exit is seen by an
    // enabled relay.
    build("", "Player").enabled = false;
    engine.runSeconds(2.f);
    EXPECT_EQ(entered + exited, 0);
}

// The same volume and fall as in build(), but with the listeners described in the scene data. Door
// starts active and is switched off on enter; Sign starts inactive and is switched on on exit, so
// each event leaves its own trace.
TEST_F(Trigger, ConfiguredActionsRunFromSceneData) {
    Json relay = {{"type", "ColliderTrigger"},
                  {"fields",
                   {{"tag", "Player"},
                    {"enter", Json::array({Json{{"target", "Door"}, {"activate", false}}})},
                    {"exit", Json::array({Json{{"target", "Sign"}, {"activate", true}}})}}}};
    Json trigger = {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {4, 1, 4}}}}};
    Json ball = {{"name", "Ball"},
                 {"tag", "Player"},
                 {"position", {0, 3, 0}},
                 {"components", Json::array({Json{{"type", "Rigidbody"}}, Json{{"type", "SphereCollider"}, {"fields", {{"radius", 0.3}}}}})}};
    loadJson({{"objects", Json::array({Json{{"name", "Volume"}, {"components", Json::array({trigger, relay})}}, ball,
                                       Json{{"name", "Door"}}, Json{{"name", "Sign"}, {"active", false}}})}});
    engine.runSeconds(2.f);
    EXPECT_FALSE(active("Door"));
    EXPECT_TRUE(active("Sign"));
}

/// A forbidden 6 x 4 x 1 m wall 10 m ahead and a 1 m box 2 m before it, floating.
class Forbidden : public MissionTest {
protected:
    // The wall's near face is at z = 9.5 and the box's front at 7.5, which gives the 2 m gap. With
    // no gravity the box keeps its height and meets the wall squarely.
    void build() {
        platform::GameObject& wall = engine.createObject("Wall");
        wall.transform().setPosition({0, 0, 10});
        auto* wallBox = wall.addComponent<platform::BoxCollider>();
        wallBox->size = {6, 4, 1};
        wallBox->refresh();
        wall.addComponent<OnCollideLostGame>();
        platform::GameObject& box = engine.createObject("Box");
        box.transform().setPosition({0, 0, 7});
        body = box.addComponent<platform::Rigidbody>();
        body->useGravity = false;
        box.addComponent<platform::BoxCollider>();
    }
    /// Pushes the box into the wall, then puts it back clear of it for long enough (over 1 s) that
    /// the next touch is a new contact.
    void bump() {
        // At 5 m/s the 2 m gap closes after about 0.4 s, so the touch falls well inside the second
        // that follows.
        body->setVelocity({0, 0, 5});
        engine.runSeconds(1.f);
        body->transform().setPosition({0, 0, 7});
        // The hit may have left the box moving; without this it could drift during the wait and
        // touch the wall again.
        body->setVelocity({0, 0, 0});
        engine.runSeconds(1.2f);
    }
    platform::Rigidbody* body = nullptr;
};

TEST_F(Forbidden, EveryNewContactLosesAgain) {
    load({});
    build();
    // The count is cumulative, so each bump has to add exactly one line, however many physics
    // steps the box spends against the wall.
    for (size_t contact = 1; contact <= 3; ++contact) {
        bump();
        EXPECT_EQ(logs.count("kaybettin"), contact);
        sp().GameVideoCallBack();  // the player goes on; a lost level is not lost again meanwhile
    }
}

// No level is loaded, so the same bump that loses a level above finds no mission and logs nothing.
TEST_F(Forbidden, WithoutAMissionNothingHappens) {
    build();
    bump();
    EXPECT_FALSE(logs.has("kaybettin"));
}

// Scaled time stands still at a time scale of 0, yet 90 degrees per second over 0.5 s of real
// stepping still gives 45 degrees.
TEST_F(Hazards, RotatorTurnsOnUnscaledTimeAlsoWhilePaused) {
    platform::GameObject& deco = engine.createObject("Deco");
    auto* r = deco.addComponent<Rotator>();
    r->rotataionSpeed = 90.f;
    r->rotationAxis = {0, 1, 0};
    platform::Time::setTimeScale(0.f);
    engine.runSeconds(0.5f);
    EXPECT_NEAR(deco.transform().eulerAngles().y, 45.f, 0.5f);
    EXPECT_EQ(platform::Time::time(), 0.f);
}

TEST_F(Hazards, TheOrbitCameraTurnsWithTheDragAndNeverLeavesItsHeightLimits) {
    platform::GameObject& rig = engine.createObject("Rig");
    rig.transform().setPosition({3, 0, 4});
    platform::GameObject& pivot = engine.createObject("Pivot");
    platform::GameObject& cam = engine.createObject("Cam");
    auto* orbit = rig.addComponent<Camera_movement>();
    orbit->player_cam = &cam;
    orbit->center_point = &pivot;
    orbit->distance = 8.f;
    orbit->min_height = 1.f;
    orbit->max_height = 4.f;
    orbit->orbiting_speed = 30.f;
    orbit->vertical_speed = 5.f;
    orbit->height = 2.f;
    auto& input = platform::Input::get();

    // The axis value times orbiting_speed gives the rate: 3 x 30 = 90 degrees per second, so one
    // second turns the pivot to 90.
    input.setAxis("Mouse X", 3.f);  // 90 degrees of yaw per second
    engine.runSeconds(1.f);
    input.setAxis("Mouse X", 0.f);
    EXPECT_NEAR(pivot.transform().eulerAngles().y, 90.f, 2.f);
    // The pivot follows the rig's position, raised by 1.57 m.
    EXPECT_LT(platform::distance(pivot.transform().position(), Vec3{3, 1.57f, 4}), 1e-4f);

    // Dragging up lowers the camera, down raises it; hard drags either way stop at the limits.
    for (float drag : {1000.f, 0.2f, -1000.f, -0.2f, 1000.f}) {
        // The large values run into a limit and the small ones that follow move gently from there,
        // so the limits are tested both by force and close up.
        input.setAxis("Mouse Y", drag);
        for (int i = 0; i < 30; ++i) {
            engine.frame(1.f / 60.f);
            // Checked after each frame, because an overshoot corrected one frame later would not
            // show at the end of the drag.
            ASSERT_GE(orbit->height, orbit->min_height);
            ASSERT_LE(orbit->height, orbit->max_height);
        }
        // Exact equality is right here: a hard drag leaves the height on the limit itself, not
        // merely near it.
        if (drag == 1000.f) {
            EXPECT_EQ(orbit->height, orbit->min_height);
        }
        if (drag == -1000.f) {
            EXPECT_EQ(orbit->height, orbit->max_height);
        }
    }
    Vec3 center = pivot.transform().position();
    // The camera sits 8 m behind the pivot along its forward direction, raised by the current
    // height. The last drag left the height at 1, so with the pivot level at about 90 degrees this
    // is near (-5, 2.57, 4).
    Vec3 expected = center - pivot.transform().forward() * 8.f + Vec3::up() * orbit->height;
    EXPECT_LT(platform::distance(cam.transform().position(), expected), 1e-3f);
    // A dot product of 1 between unit vectors means that the camera looks straight at the pivot.
    EXPECT_NEAR(platform::dot(cam.transform().forward(), (center - expected).normalized()), 1.f, 1e-4f);
}

TEST_F(Hazards, TheHornSoundsWhileTheControlIsHeld) {
    platform::GameObject& horn = engine.createObject("Horn");
    horn.addComponent<platform::RectTransform>();
    horn.addComponent<platform::Image>();
    auto* source = horn.addComponent<platform::AudioSource>();
    source->clip = "horn";
    horn.addComponent<Korna>();
    // One frame lets the new components start before the control is pressed.
    engine.frame(1.f / 60.f);
    ASSERT_TRUE(platform::press(horn));
    EXPECT_TRUE(source->isPlaying());
    // Plays far enough in that the final check can tell a restart from a resume: resumed sound
    // would be at about 0.3 s, above the 0.05 s allowed.
    engine.runSeconds(0.3f);
    ASSERT_TRUE(platform::release(horn));
    EXPECT_EQ(source->state(), platform::PlayState::Stopped);
    ASSERT_TRUE(platform::press(horn));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.05f);  // from its beginning again
}

}  // namespace
