/*
 * Lets an autopilot park a simulated bus and checks the outcome: arrival within 0.5 m of the
 * target, no collisions between houses, or stuck when walled in. The tests build ground and
 * obstacles first, then a settled bus, then attach the autopilot and give it a target. After that,
 * runPilot() steps the engine until the status is no longer Driving or time is up.
 */
#include "bus_kit.h"

namespace bustest {
namespace {

class Autopiloting : public BusScene {
protected:
    /// Runs until the autopilot settles (or `limit` seconds of game time pass).
    AutopilotStatus runPilot(Autopilot& pilot, float limit = 150.f) {
        // There are 50 steps to a second, so the default limit of 150 gives at most 7500. If time
        // runs out the status is still Driving, which also fails a check for Arrived.
        for (int i = 0; i < limit * 50 && pilot.status() == AutopilotStatus::Driving; ++i) steps(1);
        return pilot.status();
    }
    void clearScene() {
        for (GameObject* r : engine.allRoots()) engine.destroy(*r);
    }
};

struct HitCounter : Component, CollisionListener {
    int hits = 0;
    void collide() override { ++hits; }
};

TEST_F(Autopiloting, ParksInTheTargetBoxFromSeveralStartPoses) {
    struct Case {
        const char* name;
        Vec3 start;
        float yaw;
        Vec3 target;
        float heading;
        bool either;
    } cases[] = {
        {"behind, lined up", {0, 0, 0}, 0, {0, 0, 60}, 0, false},
        {"behind, one lane over", {7, 0, 0}, 0, {0, 0, 60}, 0, false},
        {"facing away", {0, 0, 0}, 180, {0, 0, 45}, 0, false},
        {"across", {-40, 0, 30}, 90, {0, 0, 70}, 0, false},
        {"past it, facing it, either way", {2, 0, 90}, 180, {0, 0, 60}, 0, true},
        {"close, askew", {1.5f, 0, 50}, 12, {0, 0, 60}, 0, false},
    };
    for (const Case& c : cases) {
        // Without this the bus of the last case would stay in the way of the next.
        clearScene();
        ground(1000);
        VehicleController& v = bus(c.start, c.yaw);
        auto* pilot = v.gameObject().addComponent<Autopilot>();
        pilot->setTarget(c.target, c.heading, c.either, 0.4f, 3.f);
        EXPECT_EQ(runPilot(*pilot), AutopilotStatus::Arrived) << c.name << ": " << pilot->pilot().lastReason();
        Vec3 p = v.transform().position();
        EXPECT_LT(std::fabs(p.x - c.target.x), 0.5f) << c.name;
        EXPECT_LT(std::fabs(p.z - c.target.z), 0.5f) << c.name;
        float off = std::fabs(autopilot::angleDiff(yawOf(v.transform()) * kDeg2Rad, c.heading * kDeg2Rad)) * kRad2Deg;
        // When either heading will do, 178 degrees off counts as 2.
        if (c.either) off = std::min(off, 180.f - off);
        EXPECT_LT(off, 3.f) << c.name;
        seconds(1);
        EXPECT_LT(v.body()->velocity().length(), 0.001f) << c.name << ": at rest, held";
    }
}

TEST_F(Autopiloting, ParksBetweenBuildingsWithoutTouchingThem) {
    ground(1000);
    // A street 14 m wide between two rows of houses, and a kiosk on the far side of the stop.
    for (int i = 0; i < 8; ++i) {
        // Centres 12 m out and houses 10 m wide put the walls 7 m from the middle on either side.
        block("HouseL" + std::to_string(i), {-12, 4, 15.f * i}, {10, 8, 12});
        block("HouseR" + std::to_string(i), {12, 4, 15.f * i}, {10, 8, 12});
    }
    block("Kiosk", {4, 1.5f, 80}, {3, 3, 3});
    VehicleController& v = bus({-3, 0, 0}, 0);
    // Added after bus() has let the vehicle settle, so contacts from that time are not counted.
    auto* lives = v.gameObject().addComponent<HitCounter>();
    auto* pilot = v.gameObject().addComponent<Autopilot>();
    pilot->setTarget({3.5f, 0, 60}, 0, false, 0.4f, 3.f);
    EXPECT_EQ(runPilot(*pilot), AutopilotStatus::Arrived) << pilot->pilot().lastReason();
    EXPECT_EQ(lives->hits, 0);
    EXPECT_LT(distance(v.transform().position(), {3.5f, 0, 60}), 0.5f);
}

TEST_F(Autopiloting, FollowsTheRoadRoundACornerBetweenHouses) {
    ground(1000);
    // A 16 m street north, then east at z = 100, houses along both; the road strip follows it.
    const float w = 16.2f;
    auto* road = engine.createObject("Road").addComponent<MeshCollider>();
    road->strip = {{0, 0.01f, -20}, {0, 0.01f, 100}, {120, 0.01f, 100}};
    road->stripWidth = w;
    road->refresh();
    for (float z = -20; z < 100 + w / 2 + 10; z += 15) block("West", {-w / 2 - 6, 4, z}, {12, 8, 12});
    // The row stops before z = 85.9, so the last house is centred at 85 and ends at 91, short of
    // the side road's edge at 91.9.
    for (float z = -20; z < 100 - w / 2 - 6; z += 15) block("East", {w / 2 + 6, 4, z}, {12, 8, 12});
    for (float x = -w / 2; x < 130; x += 15) block("North", {x + 6, 4, 100 + w / 2 + 6}, {12, 8, 12});
    for (float x = w / 2 + 8; x < 130; x += 15) block("South", {x + 6, 4, 100 - w / 2 - 6}, {12, 8, 12});
    // Starts at x = 6.1, which is 2 m in from the road's east edge at 8.1.
    VehicleController& v = bus({w / 2 - 2, 0, 2.8f}, 0);
    auto* lives = v.gameObject().addComponent<HitCounter>();
    auto* pilot = v.gameObject().addComponent<Autopilot>();
    Vec3 stop{82.5f, 0, 100 - w / 2 + 2};  // at the kerb after the corner
    pilot->setTarget(stop, 90, false, 0.4f, 3.f);
    EXPECT_EQ(runPilot(*pilot), AutopilotStatus::Arrived) << pilot->pilot().lastReason();
    EXPECT_EQ(lives->hits, 0);
    EXPECT_LT(distance(v.transform().position(), stop), 0.5f);
}

TEST_F(Autopiloting, ReportsStuckWhenWalledIn) {
    ground(1000);
    // The walls enclose a space of 15 by 23 m, and the target at z = 80 lies outside it, so no
    // free way leads there.
    block("North", {0, 2, 12}, {30, 4, 1});
    block("South", {0, 2, -12}, {30, 4, 1});
    block("East", {8, 2, 0}, {1, 4, 30});
    block("West", {-8, 2, 0}, {1, 4, 30});
    VehicleController& v = bus({0, 0, 0}, 0);
    auto* pilot = v.gameObject().addComponent<Autopilot>();
    pilot->setTarget({0, 0, 80}, 0, false, 0.4f, 3.f);
    EXPECT_EQ(runPilot(*pilot, 300.f), AutopilotStatus::Stuck);
    // Stuck must mean that the allowed attempts were used up, not that the pilot gave up early.
    EXPECT_EQ(pilot->pilot().attempts(), pilot->maxAttempts);
}

}  // namespace
}  // namespace bustest
