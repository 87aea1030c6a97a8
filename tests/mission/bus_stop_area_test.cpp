// Stop detection on real physics: braking inside the area, centring and alignment, rest, and the
// area's states with their marker and cube cues.
#include "mission/BusStopAreaScript.h"
#include "mission_fixture.h"
#include "platform/time.h"

using namespace missiontest;
using platform::Vec3;

namespace {

/// Records the bus's speed at every physics step, before the world steps.
struct SpeedProbe : platform::Component {
    std::vector<float> speeds;
    void fixedUpdate() override { speeds.push_back(getComponent<platform::Rigidbody>()->velocity().length()); }
};

class StopArea : public MissionTest {
protected:
    /// A stop at the origin whose area is turned to `areaYaw`, out of play until Activate.
    void build(float areaYaw, float tolerance = 10.f) {
        Json stopJson = stopObject(0, {0, 0, 0}, areaYaw);
        auto& fields = stopJson["children"][0]["components"][0]["fields"];
        fields["angleDifferenceTolarance"] = tolerance;
        fields["entercolor"] = {0, 0, 1, 1};
        fields["exitcolor"] = {1, 1, 0, 1};
        Json scene = {{"objects", Json::array({stopJson})}};
        loadJson(scene);
        a = &area(0);
    }

    /// A 2.5 x 3 x 10 m bus body tagged "Player", no gravity, at `at` facing `yaw`.
    platform::GameObject& addBus(Vec3 at, float yaw, Vec3 velocity = {}, const std::string& tag = "Player") {
        platform::GameObject& bus = engine.createObject("Bus");
        bus.setTag(tag);
        bus.transform().setPositionAndRotation(at, platform::Quat::euler(0, yaw, 0));
        auto* body = bus.addComponent<platform::Rigidbody>();
        body->useGravity = false;
        body->mass = 1000;
        auto* box = bus.addComponent<platform::BoxCollider>();
        box->size = {2.5f, 3.f, 10.f};
        box->refresh();
        body->setVelocity(velocity);
        probe = bus.addComponent<SpeedProbe>();
        return bus;
    }

    platform::Color cubeColor() { return obj("Stop0/Area/Cube").getComponent<platform::MeshRenderer>()->material()->color; }
    bool detected() const { return a->disabled && !a->closed; }

    BusStopAreaScript* a = nullptr;
    SpeedProbe* probe = nullptr;
};

// At speed, every physics step inside divides the velocity by 1 + areaFriction, centred or not.
class Braking : public StopArea, public ::testing::WithParamInterface<float> {};

TEST_P(Braking, EveryStepInsideDividesTheVelocityByOnePlusAreaFriction) {
    float friction = GetParam();
    build(0.f);
    a->areaFriction = friction;
    a->Activate();
    // Off centre along Z (3 m), heading along +X through the area at 10 m/s.
    addBus({-9.f, 0.f, 3.f}, 90.f, {10.f, 0.f, 0.f});
    engine.runSeconds(1.f);
    int braked = 0;
    for (size_t i = 1; i < probe->speeds.size(); ++i) {
        float ratio = probe->speeds[i] / probe->speeds[i - 1];
        if (ratio < 0.9999f) {
            ++braked;
            EXPECT_NEAR(ratio, 1.f / (1.f + friction), 1e-4f) << "step " << i;
        }
    }
    if (friction == 0.f) {
        EXPECT_EQ(braked, 0);
        EXPECT_NEAR(probe->speeds.back(), 10.f, 1e-3f);
    } else {
        EXPECT_GT(braked, 10);
    }
    EXPECT_FALSE(a->disabled);  // never centred: never detected
}

INSTANTIATE_TEST_SUITE_P(Frictions, Braking, ::testing::Values(0.f, 0.1f));

// A bus at rest 0.1 m inside the X tolerance, turned against the area.
struct AngleCase {
    float areaYaw;
    float busYaw;
    float tolerance;
    bool detected;
};
inline std::ostream& operator<<(std::ostream& os, const AngleCase& c) { return os << "area " << c.areaYaw << " bus " << c.busYaw << " t " << c.tolerance; }
class Alignment : public StopArea, public ::testing::WithParamInterface<AngleCase> {};

TEST_P(Alignment, OnlyABusLinedUpWithTheStopEitherWayIsDetected) {
    const AngleCase& c = GetParam();
    build(c.areaYaw, c.tolerance);
    a->Activate();
    auto* mesh = obj("Stop0/Area").getComponent<platform::MeshRenderer>();
    mesh->visible = true;
    addBus({0.4f, 0.f, 0.f}, c.busYaw);
    engine.runSeconds(0.2f);
    EXPECT_EQ(detected(), c.detected);
    EXPECT_TRUE(mesh->visible);  // centred: the area's own mesh is left alone
}

INSTANTIATE_TEST_SUITE_P(Headings, Alignment,
                         ::testing::Values(AngleCase{0, 90, 10, true},      // forwards
                                           AngleCase{0, 270, 10, true},     // reversed
                                           AngleCase{0, 135, 10, false},    // 45 degrees off
                                           AngleCase{30, 125, 10, true},    // 5 degrees off
                                           AngleCase{350, 10, 65, false},   // difference 290: needs t above 70
                                           AngleCase{350, 10, 75, true}));

TEST_F(StopArea, DetectionNeedsRestBelowAMillimetrePerSecondWhileCentredAndAligned) {
    build(0.f);
    a->Activate();
    addBus({0.f, 0.f, 0.f}, 90.f, {0.05f, 0.f, 0.f});
    for (int frame = 0; frame < 60 && !detected(); ++frame) engine.frame(1.f / 60.f);
    ASSERT_TRUE(detected());
    engine.runFrames(2);
    const auto& s = probe->speeds;
    // The first reading after the detecting step is the zero it left behind.
    int detectedAt = static_cast<int>(std::find(s.begin(), s.end(), 0.f) - s.begin()) - 1;
    ASSERT_GE(detectedAt, 1);
    // Each step before the detection divided the velocity by (1 + 0.1) x (1 + 0.5).
    for (int i = 1; i <= detectedAt; ++i) EXPECT_NEAR(s[i] / s[i - 1], 1.f / 1.65f, 1e-3f) << "step " << i;
    // The speed after the area's friction fell below 0.001 m/s at the detecting step, not before.
    EXPECT_LT(s[detectedAt] / 1.1f, 0.001f);
    EXPECT_GE(s[detectedAt - 1] / 1.1f, 0.001f);
    EXPECT_EQ(probe->speeds.back(), 0.f);
}

TEST_F(StopArea, AFastBusIsOnlyBrakedByTheAreaUntilItIsBelowMaxSpeed) {
    build(0.f);
    a->areaFriction = 0.f;
    a->Activate();
    addBus({0.f, 0.f, 0.f}, 90.f, {2.f, 0.f, 0.f});
    engine.runFrames(3);
    EXPECT_FALSE(detected());
    EXPECT_NEAR(probe->speeds.back(), 2.f, 1e-4f);
}

TEST_F(StopArea, AnUntaggedColliderOnlyTintsTheCube) {
    build(0.f);
    a->Activate();
    addBus({-12.f, 0.f, 0.f}, 90.f, {10.f, 0.f, 0.f}, "Untagged");
    bool sawEnter = false;
    for (int i = 0; i < 150; ++i) {
        engine.frame(1.f / 60.f);
        if (cubeColor() == platform::Color{0, 0, 1, 1}) sawEnter = true;
    }
    EXPECT_TRUE(sawEnter);
    EXPECT_EQ(cubeColor(), (platform::Color{1, 1, 0, 1}));
    EXPECT_NEAR(probe->speeds.back(), 10.f, 1e-3f);
    EXPECT_FALSE(a->disabled);
    EXPECT_TRUE(a->marketEnabled);
}

TEST_F(StopArea, StatesOutOfPlayWaitingInsideDetectedAndReArmedOnLeaving) {
    build(0.f);
    platform::GameObject& marker = obj("Stop0/Area/BusStopMarker");
    Vec3 rest = marker.transform().position();
    EXPECT_TRUE(a->closed);
    EXPECT_TRUE(a->disabled);
    EXPECT_FALSE(marker.activeSelf());

    a->Activate();  // waiting: the marker bobs about its rest position
    EXPECT_TRUE(marker.activeSelf());
    float highest = 0.f;
    bool wentDown = false;
    for (int i = 0; i < 300; ++i) {
        engine.frame(1.f / 60.f);
        float dy = marker.transform().position().y - rest.y;
        highest = std::max(highest, dy);
        if (dy < -0.1f) wentDown = true;
    }
    EXPECT_NEAR(highest, a->markerEffectHeight, 0.02f);
    EXPECT_TRUE(wentDown);

    // Inside, off its heading: the marker is hidden and back at rest, detection still armed.
    platform::GameObject& bus = addBus({0.f, 0.f, 0.f}, 45.f);
    engine.runFrames(3);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_LT(platform::distance(marker.transform().position(), rest), 1e-4f);
    EXPECT_FALSE(a->disabled);

    bus.transform().setRotation(platform::Quat::euler(0, 90, 0));  // lined up: detected
    engine.runFrames(3);
    EXPECT_TRUE(detected());

    bus.transform().setPosition({0.f, 0.f, 40.f});  // left without being taken: waiting again
    engine.runFrames(3);
    EXPECT_FALSE(a->disabled);
    EXPECT_FALSE(a->closed);
    EXPECT_TRUE(marker.activeSelf());

    a->Deactivate();  // out of play: coming and going changes nothing
    EXPECT_FALSE(marker.activeSelf());
    bus.transform().setPosition({0.f, 0.f, 0.f});
    engine.runFrames(3);
    bus.transform().setPosition({0.f, 0.f, 40.f});
    engine.runFrames(3);
    EXPECT_TRUE(a->disabled);
    EXPECT_TRUE(a->closed);
    EXPECT_FALSE(marker.activeSelf());
}

TEST_F(StopArea, DebugLinesGiveTheOffsetSpeedAndAngle) {
    build(0.f);
    a->debug = true;
    a->Activate();
    addBus({0.25f, 0.f, -0.125f}, 90.f);
    engine.runFrames(2);
    EXPECT_TRUE(logs.has("Fark : 0.25,-0.125"));
    EXPECT_TRUE(logs.has("INAREA Speed : 0"));
    EXPECT_TRUE(logs.contains("INAREA Angle : True A:"));
}

}  // namespace
