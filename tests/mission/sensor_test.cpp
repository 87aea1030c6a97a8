// The parking sensor on real physics: the bus body's box, an obstacle box at a measured gap, and
// three warning bands of 0.3, 0.6 and 1.0 of a 1 m maximum.
#include "mission/SensorLock.h"
#include "mission/SensorScript.h"
#include "mission_fixture.h"

using namespace missiontest;
using platform::Vec3;

namespace {

// The source loops so that a selected band goes on reporting that it plays, however many frames a
// test steps.
Json band(const std::string& name, const std::string& clip) {
    Json source = {{"type", "AudioSource"}, {"fields", {{"clip", clip}, {"loop", true}}}};
    return {{"name", name}, {"components", Json::array({source})}};
}

/// The bus: a kinematic body whose box (under "Colliders") is 2.5 m wide, centred at the origin
/// facing +Z, with the sensor's trigger around it.
Json sensorBus() {
    // Ordered from the smallest ratio up, because the first band whose ratio lies above the
    // measured one is chosen; with Far first, it would win for every gap below 1 m.
    Json levels = Json::array({Json{{"AS", "Bus/Sensor/Near"}, {"rate", 0.3}}, Json{{"AS", "Bus/Sensor/Mid"}, {"rate", 0.6}},
                               Json{{"AS", "Bus/Sensor/Far"}, {"rate", 1.0}}});
    // With a maximum distance of 1 m, the ratio equals the gap in metres, so a test's gap can be
    // compared with the rates directly.
    Json sensor = {{"type", "SensorScript"},
                   {"fields", {{"carCollider", "Bus/Colliders/Body"}, {"maxdistance", 1.0}, {"levels", levels}}}};
    // The trigger reaches 4 m to each side, 2.75 m beyond the body's face at 1.25 m. An obstacle
    // 1.2 m away is therefore inside it and counts as colliding although no band covers that
    // distance.
    Json trigger = {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {8, 3, 14}}}}};
    Json bodyBox = {{"type", "BoxCollider"}, {"fields", {{"size", {2.5, 3, 10}}}}};
    Json body = {{"name", "Body"}, {"components", Json::array({bodyBox})}};
    Json colliders = {{"name", "Colliders"}, {"children", Json::array({body})}};
    Json sensorObject = {{"name", "Sensor"},
                         {"components", Json::array({trigger, sensor})},
                         {"children", Json::array({band("Near", "sensor_near"), band("Mid", "sensor_mid"), band("Far", "sensor_far")})}};
    Json rigidbody = {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}};
    return {{"name", "Bus"},
            {"tag", "Player"},
            {"components", Json::array({rigidbody})},
            {"children", Json::array({colliders, sensorObject})}};
}

class Sensor : public MissionTest {
protected:
    /// The bus and a 1 x 3 x 2 m static box whose near face is `gap` metres right of the bus body.
    void build(float gap, bool obstacleIsTrigger = false) {
        Json box = {{"type", "BoxCollider"}, {"fields", {{"size", {1, 3, 2}}, {"isTrigger", obstacleIsTrigger}}}};
        // The centre is half the bus width plus the gap plus half the wall's width: a gap of 0.5 m
        // gives x = 2.25, and the wall spans 1.75 to 2.75.
        Json wall = {{"name", "Wall"}, {"position", {1.25 + gap + 0.5, 0, 0}}, {"components", Json::array({box})}};
        loadJson({{"objects", Json::array({sensorBus(), wall})}});
        // Taken after loading, since the component belongs to the scene just built; a second build
        // replaces the scene and the pointer with it.
        s = obj("Bus/Sensor").getComponent<SensorScript>();
    }

    /// "Near", "Mid", "Far" for the band that plays, "" when none does; fails when more than one plays.
    std::string playing() {
        // All three bands are checked on each call, so the rule of at most one playing and the
        // others paused is tested wherever a test asks for the band.
        std::string out;
        for (const char* name : {"Near", "Mid", "Far"}) {
            auto* as = obj(std::string("Bus/Sensor/") + name).getComponent<platform::AudioSource>();
            if (as->isPlaying()) {
                EXPECT_EQ(out, "") << "two bands play at once";
                out = name;
            } else {
                EXPECT_TRUE(as->isPaused()) << name << " should be kept paused, not stopped";
            }
        }
        return out;
    }

    SensorScript* s = nullptr;
};

struct BandCase {
    float gap;  ///< m; a negative gap overlaps the body's box
    const char* band;
};
// GoogleTest prints a failing case through this operator; without it the message would show the
// struct's raw bytes.
inline std::ostream& operator<<(std::ostream& os, const BandCase& c) { return os << "gap " << c.gap << " m"; }
class Bands : public Sensor, public ::testing::WithParamInterface<BandCase> {};

TEST_P(Bands, TheGapSelectsTheFirstBandAboveItsRatio) {
    build(GetParam().gap);
    // Contact with the trigger is found in physics steps, so a few frames must pass before the
    // sensor has something to measure.
    engine.runFrames(5);
    EXPECT_TRUE(s->colliding);
    EXPECT_EQ(playing(), GetParam().band);
    // For an overlap the distance cannot equal the negative gap, so only the silence is checked.
    if (GetParam().gap >= 0.f) {
        EXPECT_NEAR(s->distance, GetParam().gap, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, Bands,
                         ::testing::Values(BandCase{0.8f, "Far"}, BandCase{0.5f, "Mid"}, BandCase{0.1f, "Near"},
                                           BandCase{1.2f, ""}, BandCase{-0.2f, ""} /* inside the body's box: ratio 0 */));

TEST_F(Sensor, ATriggerObstacleNeverSounds) {
    // At 0.1 m a solid wall would sound Near, so the silence here can only come from the trigger
    // flag.
    build(0.1f, true);
    engine.runFrames(5);
    EXPECT_FALSE(s->colliding);
    EXPECT_EQ(playing(), "");
}

struct SilenceCase {
    bool mute;
    bool sensorSetting;
};
inline std::ostream& operator<<(std::ostream& os, const SilenceCase& c) { return os << "mute " << c.mute << " Sensor " << c.sensorSetting; }
class Silenced : public Sensor, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(Silenced, KeepsMeasuringButStaysSilent) {
    Database::Instance().Sensor(GetParam().sensorSetting);
    build(0.5f);
    s->mute = GetParam().mute;
    engine.runFrames(5);
    EXPECT_NEAR(s->distance, 0.5f, 1e-3f);
    EXPECT_EQ(playing(), "");
    // Unmuted with the setting on, the same gap sounds at once.
    s->mute = false;
    Database::Instance().Sensor(true);
    engine.runFrames(1);
    EXPECT_EQ(playing(), "Mid");
}

// Each case closes just one of the two switches, which shows that either alone is enough to
// silence the sensor.
INSTANTIATE_TEST_SUITE_P(Switches, Silenced, ::testing::Values(SilenceCase{true, true}, SilenceCase{false, false}));

// The wall moves 1 cm per frame from a gap of 1.5 m to 0.1 m, so it never overlaps the body.
TEST_F(Sensor, AnApproachingObstacleChangesBandsOneAtATimeAndLeavingSilencesIt) {
    build(1.5f);
    platform::GameObject& wall = obj("Wall");
    std::vector<std::string> heard;
    for (int i = 0; i <= 140; ++i) {
        float gap = 1.5f - 0.01f * static_cast<float>(i);
        wall.transform().setPosition({1.25f + gap + 0.5f, 0, 0});
        engine.frame(1.f / 60.f);
        std::string now = playing();
        // Only changes are stored. A band that flickered at its border would appear twice and
        // break the comparison with the four expected entries.
        if (heard.empty() || heard.back() != now) heard.push_back(now);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"", "Far", "Mid", "Near"}));

    wall.transform().setPosition({30, 0, 0});
    engine.runFrames(3);
    EXPECT_FALSE(s->colliding);
    EXPECT_EQ(playing(), "");
}

}  // namespace

namespace {

TEST(SensorSwitch, ShowsTheStoredSettingAndTogglingTwiceRestoresIt) {
    // This is a plain TEST without the fixture, so it registers the types and creates its engine
    // itself.
    registerAll();
    platform::Engine engine;
    Database::Instance().Sensor(false);
    platform::GameObject& panel = engine.createObject("Panel");
    platform::GameObject& on = engine.createObject("On", &panel);
    platform::GameObject& off = engine.createObject("Off", &panel);
    auto* lock = panel.addComponent<SensorLock>();
    lock->On = &on;
    lock->Off = &off;
    // The lock shows the stored setting once its start has run in this frame; each Switch below
    // updates both objects at once, with no frame between.
    engine.frame(1.f / 60.f);
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());

    lock->Switch();
    EXPECT_TRUE(Database::Instance().Sensor());
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    lock->Switch();
    EXPECT_FALSE(Database::Instance().Sensor());
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
}

}  // namespace
