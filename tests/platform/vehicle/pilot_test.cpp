// The autopilot's decisions against a simple kinematic bus: fast, and free of the physics engine.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math.h"
#include "platform/vehicle/gearbox.h"
#include "platform/vehicle/pilot.h"

namespace {

using namespace platform;
using namespace platform::autopilot;

/// A bicycle-model bus with the kit's semi-automatic gearbox, steering rate and rough forces.
struct KinematicBus {
    VehicleGeometry g;
    // The state is kept at the rear axle because that point moves only along the heading in a
    // bicycle model. centre() converts it back to the centre pose that the pilot and the tests
    // work with.
    Pose2 rear;
    // v is signed along the heading, so it is negative in reverse. steer is the actual wheel angle
    // in radians, which lags behind what the pilot asks for.
    float v = 0, steer = 0;
    Gearbox box;
    KinematicBus(Pose2 centre) {
        box.setMode(GearboxMode::SemiAutomatic);
        // Yaw 0 faces +Z and a growing yaw turns towards +X, so forwards is (sin yaw, cos yaw).
        // The rear axle lies behind the centre along that vector.
        rear = {centre.x - std::sin(centre.yaw) * g.rearAxleOffset, centre.z - std::cos(centre.yaw) * g.rearAxleOffset,
                centre.yaw};
    }
    Pose2 centre() const {
        return {rear.x + std::sin(rear.yaw) * g.rearAxleOffset, rear.z + std::cos(rear.yaw) * g.rearAxleOffset, rear.yaw};
    }
    void step(const VehicleControls& c, float dt) {
        auto out = box.update(c.throttle, c.brake, v, dt);
        float step = 60 * kPi / 180 * dt;
        // The wheels follow the command by at most 60 degrees per second, which is 1.2 degrees in
        // a step of 0.02 s.
        steer += std::clamp(c.steer * g.maxSteer - steer, -step, step);
        float along = v * out.direction;
        // The drive fades with the square of the speed in the gear's direction: at 11 m/s it is 1
        // - 121/484 = 0.75, at 22 m/s nothing. Rolling against the gear gets the full force.
        float falloff = along <= 0 ? 1.f : std::max(0.f, 1 - along * along / (22.f * 22.f));
        v += out.direction * out.drive * 1.3f * falloff * dt;
        float decel = (out.brake * 6 + c.handbrake * 3 + 0.1f) * dt;
        // A speed smaller than this step's braking becomes exactly 0 instead of changing sign.
        // Without this the bus would jitter around rest, and the test's exact comparison with 0
        // could not hold.
        v = std::fabs(v) <= decel ? 0.f : v - std::copysign(decel, v);
        rear.x += std::sin(rear.yaw) * v * dt;
        rear.z += std::cos(rear.yaw) * v * dt;
        // With v negative the same steering angle turns the heading the other way, as it does when
        // reversing.
        rear.yaw = wrapAngle(rear.yaw + v * std::tan(steer) / g.wheelbase * dt);
    }
};

PilotSettings settings() {
    PilotSettings s;
    // This is 1.3 times wheelbase / tan(steer) for 6 and 0.6 rad: 6 / 0.684 is about 8.77, so the
    // radius is about 11.4. The paths are wider than that steering angle could drive.
    s.planner.radius = 1.3f * 6.f / std::tan(0.6f);
    s.planner.approachLength = 12;
    return s;
}

/// Drives until the pilot settles or the time runs out; returns the bus.
KinematicBus run(Pilot& pilot, Pose2 start, float seconds = 180) {
    KinematicBus bus(start);
    // The pilot decides from the state before the step, then the bus moves by those controls. The
    // default of 180 s allows 9000 steps.
    for (float t = 0; t < seconds && pilot.status() == AutopilotStatus::Driving; t += 0.02f)
        bus.step(pilot.update({bus.centre(), bus.v, bus.box.direction(), 0.02f}), 0.02f);
    return bus;
}

TEST(Pilot, ParksCentredAndLinedUpFromManyStartPoses) {
    Target target{{0, 40, 0}, false, 0.4f, 3 * kPi / 180, {}};
    struct Case {
        const char* name;
        Pose2 start;
    } cases[] = {
        {"behind, lined up", {0, 0, 0}},
        {"behind, offset", {6, 5, 0.3f}},
        {"beside, facing the other way", {12, 40, kPi}},
        {"ahead, facing away", {0, 70, 0}},
        {"ahead, facing it", {-3, 80, kPi}},
        {"across", {-25, 30, kPi / 2}},
        {"just short, askew", {1, 35, -0.2f}},
    };
    for (const Case& c : cases) {
        // Each case gets a new pilot, so no plan or attempt count carries over from the case
        // before.
        Pilot pilot({}, settings());
        pilot.setTarget(target);
        KinematicBus bus = run(pilot, c.start);
        EXPECT_EQ(pilot.status(), AutopilotStatus::Arrived) << c.name << ": " << pilot.lastReason();
        Pose2 e = bus.centre();
        EXPECT_LE(std::hypot(e.x, e.z - 40), 0.4f) << c.name;
        EXPECT_LE(std::fabs(angleDiff(e.yaw, 0)), 3 * kPi / 180) << c.name;
        EXPECT_EQ(bus.v, 0.f) << c.name;
    }
}

TEST(Pilot, EitherDirectionTakesTheNearerHeading) {
    Pilot pilot({}, settings());
    pilot.setTarget({{0, 40, 0}, true, 0.4f, 3 * kPi / 180, {}});
    KinematicBus bus = run(pilot, {0, 80, kPi});
    ASSERT_EQ(pilot.status(), AutopilotStatus::Arrived) << pilot.lastReason();
    // A heading of half a turn may come out just below +pi or just above -pi, so the size of the
    // yaw is compared and not its sign.
    EXPECT_NEAR(std::fabs(bus.centre().yaw), kPi, 3 * kPi / 180) << "arrives facing the way it came";
    // The bus starts 40 m away and already faces the target, so a path with a change of driving
    // direction would mean the wrong heading was chosen.
    EXPECT_EQ(pilot.path().cusps(), 0);
}

TEST(Pilot, GoesRoundAnObstacleAndGivesUpWhenWalledIn) {
    // A block across the lane; the bus's centre must keep 3 m from it.
    auto block = [](const Pose2& p, float margin) { return std::fabs(p.x) < 5 + margin && std::fabs(p.z - 20) < 4 + margin; };
    Pilot around({}, settings());
    around.setBlockedQuery(block);
    around.setTarget({{0, 60, 0}, false, 0.4f, 3 * kPi / 180, {}});
    KinematicBus bus(Pose2{0, 0, 0});
    bool hit = false;
    // The loop is written out instead of using run(), because the position has to be checked after
    // every step and not only at the end.
    for (float t = 0; t < 120 && around.status() == AutopilotStatus::Driving; t += 0.02f) {
        bus.step(around.update({bus.centre(), bus.v, bus.box.direction(), 0.02f}), 0.02f);
        // A margin of 0 tests the bare block, 10 m by 8 m around z = 20. Cutting into the pilot's
        // own clearance does not count as a hit.
        hit = hit || block(bus.centre(), 0.f);
    }
    EXPECT_EQ(around.status(), AutopilotStatus::Arrived) << around.lastReason();
    EXPECT_FALSE(hit);

    // Nowhere to go and the pedals do nothing: tries its attempts, then reports it.
    Pilot walled({}, settings());
    walled.setBlockedQuery([](const Pose2&, float) { return true; });
    walled.setTarget({{0, 60, 0}, false, 0.4f, 3 * kPi / 180, {}});
    KinematicBus stuck(Pose2{0, 0, 0});
    for (int i = 0; i < 100 * 50 && walled.status() == AutopilotStatus::Driving; ++i) {
        // The pose never changes and the speed is reported as 0, since step() is not called. Only
        // the gearbox is updated, so the pilot still sees its gear changes take effect.
        VehicleControls c = walled.update({stuck.centre(), 0.f, stuck.box.direction(), 0.02f});
        stuck.box.update(c.throttle, c.brake, 0, 0.02f);
    }
    EXPECT_EQ(walled.status(), AutopilotStatus::Stuck);
    EXPECT_EQ(walled.attempts(), 4);
}

TEST(Pilot, SameStatesGiveTheSameControls) {
    auto trace = [] {
        Pilot pilot({}, settings());
        pilot.setTarget({{10, 30, 1.f}, false, 0.4f, 0.05f, {}});
        KinematicBus bus(Pose2{0, 0, 0});
        double sum = 0;
        // The 60 s run on whatever the status becomes, so the controls given after arrival are
        // compared too.
        for (int i = 0; i < 3000; ++i) {
            VehicleControls c = pilot.update({bus.centre(), bus.v, bus.box.direction(), 0.02f});
            // The different weights keep a swap between throttle, brake and steering from
            // cancelling out. The handbrake is weighted by the step number, so its timing matters
            // as well.
            sum += c.throttle * 1.0 + c.brake * 3.0 + c.steer * 7.0 + i * 1e-9 * c.handbrake;
            bus.step(c, 0.02f);
        }
        return sum;
    };
    EXPECT_EQ(trace(), trace());
}

}  // namespace
