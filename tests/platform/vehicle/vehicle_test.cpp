/*
 * Drives the real VehicleController through the engine and its physics and checks the outcome
 * against bounds on speed, distance and position. The tests share the BusScene fixture: the ground
 * or slope goes in first, then the bus, then controls are held for a time or step by step.
 * Controls are written as throttle, brake, steering and handbrake, in that order. The bus faces +Z
 * at yaw 0, so its z position measures progress and a negative forward speed means reversing. The
 * hash test builds its own engine for each run, and the prefab test loads its bus from scene data.
 */
#include "bus_kit.h"

#include "platform/log.h"

namespace bustest {
namespace {

using Driving = BusScene;

TEST_F(Driving, AcceleratesSlowlyBrakesFirmlyAndComesToRest) {
    // Forty seconds of full throttle and the braking after them need a long ground.
    ground(3000);
    VehicleController& v = bus();
    EXPECT_NEAR(v.transform().position().y, 0.f, 0.03f) << "settled with the origin on the ground";
    drive({1, 0, 0, 0}, 10.f);
    float speed = v.forwardSpeed();
    EXPECT_GT(speed, 8.f);
    EXPECT_LT(speed, 13.9f) << "not 50 km/h within 10 s";
    drive({1, 0, 0, 0}, 30.f);
    EXPECT_LE(v.forwardSpeed(), v.topSpeed + 0.1f);
    EXPECT_GT(v.gear(), 2);

    speed = v.forwardSpeed();
    float z0 = v.transform().position().z;
    // The input is set directly because the braking has to end at a speed, not after a time as
    // with drive(). The step limit ends the loop even if the bus never stops.
    Input::get().setVehicleControls({0, 1, 0, 0});
    int n = 0;
    while (v.forwardSpeed() > 0.01f && n < 1000) {
        steps(1);
        ++n;
    }
    float distance = v.transform().position().z - z0;
    // Stopping from speed v at deceleration a takes v * v / (2 * a). From 20 m/s the two bounds
    // would be 400 / 8 = 50 m and 400 / 19.62, about 20.4 m.
    EXPECT_LT(distance, speed * speed / (2 * 4.f)) << "at least 4 m/s² of braking";
    EXPECT_GT(distance, speed * speed / (2 * 9.81f)) << "no more than the tyres can give";
    drive({0, 0, 0, 1}, 2.f);
    EXPECT_LT(v.body()->velocity().length(), 0.001f) << "really at rest: what the stop areas wait for";
}

TEST_F(Driving, TurnsOnAWideCircle) {
    ground(3000);
    VehicleController& v = bus();
    // The first 20 s let speed and steering settle into a steady circle. The steps after that
    // sample its extent along x, which is the diameter once a full round is driven.
    drive({0.3f, 0, 1, 0}, 20.f);
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 1000; ++i) {
        steps(1);
        minX = std::min(minX, v.transform().position().x);
        maxX = std::max(maxX, v.transform().position().x);
    }
    EXPECT_GT(v.forwardSpeed(), 3.f);
    EXPECT_GT(maxX - minX, 18.f) << "a bus does not turn on the spot";
    EXPECT_LT(maxX - minX, 30.f);
    // A bus that starts towards +Z and turns right circles on the +X side, so x is positive
    // wherever on the circle the sampling ends.
    EXPECT_GT(v.transform().position().x, 0.f) << "steering right turns right";
}

TEST_F(Driving, SemiAutomaticReversesWhenTheBrakeIsHeldAtAStandstill) {
    ground();
    VehicleController& v = bus();
    v.setGearbox(GearboxMode::SemiAutomatic);
    drive({0, 1, 0, 0}, 0.3f);
    EXPECT_EQ(v.direction(), 1) << "not before the pedal was held a moment";
    drive({0, 1, 0, 0}, 6.f);
    EXPECT_EQ(v.direction(), -1);
    EXPECT_LT(v.forwardSpeed(), -2.f);
    EXPECT_GE(v.forwardSpeed(), -v.reverseTopSpeed - 0.1f);
    EXPECT_LT(v.transform().position().z, -5.f);
    // The bus is still rolling backwards here, so the 6 s must cover both stopping it and gaining
    // speed forwards.
    drive({1, 0, 0, 0}, 6.f);
    EXPECT_EQ(v.direction(), 1) << "the throttle stops it and then drives forwards";
    EXPECT_GT(v.forwardSpeed(), 1.f);
}

TEST_F(Driving, KeyboardDrivesUnlessInputControlIsOffOrTheControllerIsOff) {
    ground();
    VehicleController& v = bus();
    Input& in = Input::get();
    in.setControlSource(ControlSource::Keyboard);
    in.pressKey(Key::W);
    seconds(3);
    EXPECT_GT(v.forwardSpeed(), 2.f);
    // W stays pressed throughout, so the stop can only come from the switched-off input. The same
    // held key drives the bus again once input control returns.
    v.setInputControl(false);
    seconds(4);
    EXPECT_LT(std::fabs(v.forwardSpeed()), 0.01f) << "the player's input no longer drives: the bus stops";
    EXPECT_EQ(v.appliedControls(), (VehicleControls{0, 0, 0, 1}));
    v.setInputControl(true);
    seconds(3);
    EXPECT_GT(v.forwardSpeed(), 2.f);
    v.setOn(false);
    in.releaseAllKeys();
    seconds(5);
    EXPECT_LT(std::fabs(v.forwardSpeed()), 0.01f) << "switched off, the bus stands braked";
    v.StopEngine();
    // The controller is on again and a key is pressed, which leaves the stopped engine as the only
    // reason for standing still. StartEngine() then sets it moving with no new key press.
    v.setOn(true);
    in.pressKey(Key::Up);
    seconds(2);
    EXPECT_LT(std::fabs(v.forwardSpeed()), 0.05f) << "no drive with the engine off";
    v.StartEngine();
    seconds(2);
    EXPECT_GT(v.forwardSpeed(), 1.f);
}

/// Records collide() calls with the controller's count at that moment.
struct Lives : Component, CollisionListener {
    std::vector<int> countsSeen;
    // getComponent() looks on the listener's own object, so Lives has to be added to the object
    // that carries the VehicleController.
    void collide() override { countsSeen.push_back(getComponent<VehicleController>()->collisionCount()); }
};

TEST_F(Driving, EveryCollisionOfTheBodyReachesTheListenerOnceAndFirst) {
    ground();
    block("Wall", {0, 1.5f, 25}, {10, 3, 1});
    // The zone covers z from 10.5 to 13.5 and the wall starts at 24.5, so the bus must pass the
    // trigger before it can hit anything solid.
    GameObject& zone = block("Zone", {0, 1.5f, 12}, {10, 3, 3});
    zone.getComponent<BoxCollider>()->isTrigger = true;
    // refresh() follows the change of a collider's field, here as wherever these tests set size or
    // isTrigger.
    zone.getComponent<BoxCollider>()->refresh();
    VehicleController& v = bus();
    auto* lives = v.gameObject().addComponent<Lives>();
    drive({0.5f, 0, 0, 0}, 8.f);  // through the zone and into the wall, then keeps pushing
    drive({0.5f, 0, 0, 0}, 4.f);
    // This one is an ASSERT because the next line reads the first entry, which does not exist if
    // no collision was reported.
    ASSERT_EQ(lives->countsSeen.size(), 1u) << "a trigger is no collision; pushing on is the same one";
    EXPECT_EQ(lives->countsSeen[0], 0) << "told before the kit counted it";
    EXPECT_EQ(v.collisionCount(), 1);
    EXPECT_GT(v.lastImpactSpeed(), 1.f);

    // In this mode a held brake reverses the bus, which is how it gets off the wall for a second
    // hit.
    v.setGearbox(GearboxMode::SemiAutomatic);
    drive({0, 1, 0, 0}, 5.f);  // backs off
    drive({0.6f, 0, 0, 0}, 8.f);
    EXPECT_EQ(lives->countsSeen.size(), 2u);

    // Pulled 15 cm clear and thrown back against the wall within half a second: a new hit, though
    // the rebound after the first one kept the bus off the wall longer than that.
    const float front = v.transform().position().z;
    int apart = 0;
    for (; apart < 10; ++apart) {
        // The velocity is written anew in each step, so neither drive nor friction can change the
        // retreat. One push would fade by an amount the test does not control.
        v.body()->setVelocity({0, 0, -1.5f});
        steps(1);
    }
    v.body()->setVelocity({0, 0, 1.5f});
    Input::get().setVehicleControls({1, 0, 0, 0});
    // The loop ends 5 mm short of the contact position, or at 100 steps if the bus never gets
    // back. apart keeps counting from the retreat, so it covers the whole time off the wall.
    while (v.transform().position().z < front - 0.005f && apart < 100) {
        steps(1);
        ++apart;
    }
    drive({0.6f, 0, 0, 0}, 1.f);
    // These two bounds check the test's own set-up: the time apart must really be the short gap
    // that the last expectation is about.
    EXPECT_GE(apart * Clock::kFixedDeltaTime, 0.3f);
    EXPECT_LE(apart * Clock::kFixedDeltaTime, 0.5f);
    EXPECT_EQ(lives->countsSeen.size(), 3u) << "a re-hit after " << apart << " steps apart";
}

/// Brakes whatever stays in its volume through the velocity, like the stop areas.
// On a slope the handbrake holds the bus still (its velocity reads rest, as a stop area needs),
// facing uphill, downhill or across; with nothing held it rolls down.
struct SlopeCase {
    const char* name;
    float yawDeg;
    VehicleControls held;
    // True expects less than 1 cm of movement in 10 s, false expects more than 1 m downhill.
    bool holds;
};

class OnASlope : public BusScene, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(OnASlope, TheHandbrakeHoldsTheBusStill) {
    const float grade = 0.08f;  // the steepest stop of the levels
    GameObject& g = engine.createObject("Slope");
    // A grade of 0.08 is atan(0.08), about 4.6 degrees. With the centre half a metre down and a
    // thickness of 1, the top surface passes almost exactly through the origin.
    g.transform().setPositionAndRotation({0, -0.5f, 0}, Quat::euler(-std::atan(grade) * kRad2Deg, 0, 0));  // rises towards +Z
    auto* box = g.addComponent<BoxCollider>();
    box->size = {400, 1, 400};
    box->refresh();
    VehicleController& v = bus({0, 0.2f, 0}, GetParam().yawDeg, false);
    drive({0, 0, 0, 1}, 3.f);  // settle on the springs
    // The start is taken after the bus has dropped 0.2 m and settled, otherwise that drop would
    // count as movement.
    Vec3 start = v.transform().position();
    drive(GetParam().held, 10.f);
    float moved = distance(v.transform().position(), start);
    if (GetParam().holds) {
        EXPECT_LT(moved, 0.01f) << "held for 10 s";
        EXPECT_LT(v.body()->velocity().length(), 0.001f);
    } else {
        EXPECT_GT(moved, 1.f) << "rolls down";
        EXPECT_LT(v.transform().position().z, start.z);
    }
}

// The generator turns each name into part of the test's name. GoogleTest accepts only letters,
// digits and underscores there, so names are written without spaces.
INSTANTIATE_TEST_SUITE_P(Handbrake, OnASlope,
                         ::testing::Values(SlopeCase{"FacingUphill", 0, {0, 0, 0, 1}, true},
                                           SlopeCase{"FacingDownhill", 180, {0, 0, 0, 1}, true},
                                           SlopeCase{"AcrossTheSlope", 90, {0, 0, 0, 1}, true},
                                           SlopeCase{"NothingHeld", 0, {}, false}),
                         [](const ::testing::TestParamInfo<SlopeCase>& i) { return std::string(i.param.name); });

struct Friction : Component {
    // Each step leaves 1 / 1.05 of the velocity, about 95 %. After 100 steps less than 1 %
    // remains.
    float factor = 1.05f;
    void onTriggerStay(Collider& other) override {
        // A collider without a rigid body has no velocity to change and is passed over.
        if (Rigidbody* rb = other.attachedRigidbody()) rb->setVelocity(rb->velocity() / factor);
    }
};

TEST_F(Driving, AVolumeThatDividesTheVelocityEveryStepBringsTheBusToRest) {
    ground();
    GameObject& area = block("Area", {0, 1.5f, 30}, {6, 3, 20});
    area.getComponent<BoxCollider>()->isTrigger = true;
    area.getComponent<BoxCollider>()->refresh();
    area.addComponent<Friction>();
    VehicleController& v = bus();
    drive({1, 0, 0, 0}, 5.f);
    // The lowest speed over all steps is kept, so reaching rest once is enough even if the springs
    // stir the bus again.
    float best = 1e9f;
    Input::get().setVehicleControls({});  // coasting in
    for (int i = 0; i < 400; ++i) {
        steps(1);
        best = std::min(best, v.body()->velocity().length());
    }
    EXPECT_LT(best, 0.001f);
    // The area begins at z = 20. The front of the bus, half its length ahead of the origin, must
    // be past that line, or it would have stopped for another reason.
    EXPECT_GT(v.transform().position().z + v.size.z / 2, 20.f) << "came to rest inside the area";
}

TEST_F(Driving, SameInputsGiveTheSameStateHash) {
    // Everything is created afresh inside the lambda, engine included, so two runs share nothing
    // but the inputs. State that leaked from one run to the next would show as different hashes.
    auto run = [](float steer) {
        Engine e;
        registerVehicleTypes();
        GameObject& g = e.createObject("Ground");
        g.transform().setPosition({0, -0.5f, 0});
        g.addComponent<BoxCollider>()->size = {400, 1, 400};
        g.getComponent<BoxCollider>()->refresh();
        for (int i = 0; i < 5; ++i) {
            GameObject& b = e.createObject("Crate");
            // The crates stand at x = -6, -3, 0, 3 and 6 across the lane, loose bodies that the
            // bus can push, so contacts can enter the hash as well.
            b.transform().setPosition({3.f * i - 6, 0.5f, 30});
            b.addComponent<Rigidbody>()->mass = 200;
            b.addComponent<BoxCollider>();
        }
        GameObject& o = e.createObject("Bus");
        auto* v = o.addComponent<VehicleController>();
        v->setGearbox(GearboxMode::SemiAutomatic);
        for (int i = 0; i < 600; ++i) {
            float t = i * 0.02f;
            // The first 400 steps, 8 s, drive at 0.8 throttle and the remaining 4 s brake fully.
            // The steering swings as a sine scaled by the argument, the only thing that differs
            // between runs.
            Input::get().setVehicleControls({t < 8 ? 0.8f : 0.f, t >= 8 ? 1.f : 0.f, std::sin(t) * steer, 0});
            e.frame(Clock::kFixedDeltaTime);
        }
        return PhysicsWorld::get().stateHash();
    };
    uint64_t a = run(0.4f), b = run(0.4f), c = run(0.41f);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "the hash sees a different drive";
}

TEST_F(Driving, PrefabDataConfiguresTheBus) {
    Json scene = Json::parse(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
        {"name": "Minibus", "tag": "Player", "components": [{"type": "VehicleController", "fields": {
            "mass": 5000, "size": [2.2, 2.8, 7], "gearbox": "SemiAutomatic", "steeringAngle": 40,
            "wheels": [{"position": [-0.9, 0.7, 2.2], "steer": true}, {"position": [0.9, 0.7, 2.2], "steer": true},
                       {"position": [-0.9, 0.7, -2.0], "drive": true, "handbrake": true},
                       {"position": [0.9, 0.7, -2.0], "drive": true, "handbrake": true}]}}],
         "children": [{"name": "Colliders", "tag": "Player", "components": [
            {"type": "BoxCollider", "fields": {"size": [2.2, 2.4, 7], "center": [0, 1.6, 0]}}]}]}]})");
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "Test"));
    auto* v = engine.find("Minibus")->getComponent<VehicleController>();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->gearbox, GearboxMode::SemiAutomatic);
    // The wheels sit at z = 2.2 and z = -2.0, so the wheelbase is 4.2 and the rear axle lies 2.0
    // behind the origin.
    EXPECT_FLOAT_EQ(v->wheelbase(), 4.2f);
    EXPECT_FLOAT_EQ(v->rearAxleOffset(), 2.f);
    EXPECT_EQ(v->body()->mass, 5000.f);
    EXPECT_EQ(v->colliders()->getComponentsInChildren<BoxCollider>().size(), 1u) << "the prefab's own, none made up";
    drive({1, 0, 0, 0}, 3.f);
    EXPECT_GT(v->forwardSpeed(), 3.f) << "a light bus is quicker";
}

TEST_F(Driving, ChaseCameraFollowsBehindAndAboveSmoothly) {
    ground(3000);
    VehicleController& v = bus({0, 0, 0}, 90);
    auto* cam = engine.createObject("Main Camera").addComponent<VehicleCamera>();
    cam->setTarget(&v);
    // One frame has to bring the camera to its place. The smoothing shows only afterwards, when
    // the bus moves.
    engine.frame(1 / 60.f);
    Vec3 p = cam->transform().position();
    EXPECT_NEAR(p.x, -cam->distance, 0.1f) << "behind a bus facing +X";
    EXPECT_NEAR(p.y, cam->height, 0.1f);
    drive({1, 0, 0, 0}, 1.f);
    float lag = v.transform().position().x - cam->transform().position().x;
    EXPECT_GT(lag, cam->distance) << "smoothed: it falls behind while the bus speeds up";
    // With the bus braked to a standstill the camera has time to close the gap, so the lag must
    // return to the set distance.
    drive({0, 0, 0, 1}, 10.f);
    lag = v.transform().position().x - cam->transform().position().x;
    EXPECT_NEAR(lag, cam->distance, 0.2f) << "and catches up";
    Vec3 look = cam->transform().forward();
    // The camera looks down from above, so x is less than 1. The bound of 0.9 allows about 25
    // degrees away from the driving direction.
    EXPECT_GT(look.x, 0.9f) << "looking at the bus";
}

}  // namespace
}  // namespace bustest
