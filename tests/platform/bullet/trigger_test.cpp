/*
 * Lets bodies, static colliders and trigger volumes meet and checks which enter, stay and exit
 * hooks fire, in what order and on which object. An EventLog on the objects under test writes its
 * hooks into the fixture's shared journal as text entries, and the tests count or order those
 * entries after a run of steps. Clearing the journal halfway separates the settling phase from the
 * phase under test. In these scenes an event needs a body on at least one of the two sides.
 */
#include "physics_kit.h"

#include "platform/log.h"

namespace physicstest {
namespace {

using Triggers = PhysicsScene;

TEST_F(Triggers, BodyPassingThroughGetsEnterThenAStayEveryStepThenExitOnBothSides) {
    GameObject& area = staticBox("Area", {0, 0, 0}, {4, 4, 4}, true);
    log(area, "area");
    Rigidbody& ball = bodyBox("Ball", {-5, 0, 0}, {1, 1, 1}, 1.f, false);
    log(ball.gameObject(), "ball");
    ball.setVelocity({5, 0, 0});  // 0.1 m per step: inside while |x| < 2.5, about 50 steps
    steps(120);

    // Both logs share one journal, so the area's entries are picked out before their order is
    // checked.
    std::vector<std::string> areaSide;
    for (auto& e : journal)
        if (e.rfind("area:", 0) == 0) areaSide.push_back(e);
    ASSERT_GE(areaSide.size(), 3u);
    EXPECT_EQ(areaSide.front(), "area:enter:Ball");
    EXPECT_EQ(areaSide.back(), "area:exit:Ball");
    for (size_t i = 1; i + 1 < areaSide.size(); ++i) EXPECT_EQ(areaSide[i], "area:stay:Ball") << i;
    EXPECT_NEAR(double(count("area:stay:Ball")), 50.0, 2.0);
    EXPECT_EQ(count("ball:enter:Area"), 1u);
    EXPECT_EQ(count("ball:exit:Area"), 1u);
    EXPECT_EQ(count("ball:stay:Area"), count("area:stay:Ball"));
}

TEST_F(Triggers, RestingBodyGetsAStayEveryStepAlsoOnceAsleep) {
    floor();
    GameObject& area = staticBox("Area", {0, 1, 0}, {6, 2, 6}, true);
    log(area, "area");
    Rigidbody& crate = bodyBox("Crate", {0, 0.5f, 0}, {1, 1, 1}, 5.f);
    steps(10);
    // Drops the enter and the first stays, so the counts below cover exactly the 300 steps that
    // follow.
    journal.clear();
    steps(300);  // 6 s: the crate falls asleep after about 2 s at rest
    EXPECT_TRUE(crate.isSleeping());
    EXPECT_EQ(count("area:stay:Crate"), 300u);
    EXPECT_EQ(journal.size(), 300u) << "nothing but stays";
}

TEST_F(Triggers, StaticCollidersAndGroundMeshesNeverTrigger) {
    GameObject& area = staticBox("Area", {0, 0, 0}, {4, 4, 4}, true);
    log(area, "area");
    GameObject& wall = staticBox("Wall", {0, 0, 0}, {1, 1, 1});
    log(wall, "wall");
    GameObject& road = object("Road", {0, 0, 0});
    auto* mesh = road.addComponent<MeshCollider>();
    mesh->strip = {{0, 0, -10}, {0, 0, 10}};
    mesh->refresh();
    // The wall and the road both pass through the middle of the area, so the empty journal is not
    // a matter of distance.
    steps(20);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Triggers, ChildColliderBelongsToTheBodyAboveAndEventsReachBothObjects) {
    GameObject& area = staticBox("Area", {0, 0, 0}, {4, 4, 4}, true);
    GameObject& bus = object("Bus", {-4, 0, 0});
    auto* rb = bus.addComponent<Rigidbody>();
    rb->useGravity = false;
    // The hull sits two levels below the body: attachedRigidbody has to look past this object,
    // which has neither a collider nor a body of its own.
    GameObject& colliders = object("Colliders", {-4, 0, 0}, &bus);
    GameObject& hull = object("Hull", {-4, 0, 0}, &colliders);
    BoxCollider& hullBox = box(hull, {1, 1, 1});
    log(bus, "bus");
    log(hull, "hull");
    EXPECT_EQ(hullBox.attachedRigidbody(), rb);
    EXPECT_EQ(area.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    rb->setVelocity({5, 0, 0});
    steps(10);
    // Ten steps of 0.1 m take the hull from -4 to -3. It touches the area at -2.5, so the enter
    // falls within the next ten steps.
    EXPECT_NEAR(hull.transform().position().x, -3.f, 0.01f) << "the child moves with its body";
    steps(10);
    EXPECT_EQ(count("bus:enter:Area"), 1u);
    EXPECT_EQ(count("hull:enter:Area"), 1u);
}

TEST_F(Triggers, LeavingByDisableOrDestroyReportsAnExitAtTheNextStep) {
    GameObject& area = staticBox("Area", {0, 0, 0}, {4, 4, 4}, true);
    log(area, "area");
    Rigidbody& a = bodyBox("A", {0, 0, 0}, {1, 1, 1}, 1.f, false);
    Rigidbody& b = bodyBox("B", {1, 0, 0}, {1, 1, 1}, 1.f, false);
    steps(2);
    ASSERT_EQ(count("area:enter:A"), 1u);
    journal.clear();

    a.gameObject().setActive(false);
    engine.destroy(b.gameObject());
    steps(1);
    EXPECT_EQ(count("area:exit:A"), 1u) << "a deactivated collider is named";
    EXPECT_EQ(count("area:exit:-"), 1u) << "a destroyed one is not";
    EXPECT_EQ(count("area:stay:A") + count("area:stay:B"), 0u);

    journal.clear();
    // Coming back is a new meeting, so it is reported as an enter again.
    a.gameObject().setActive(true);
    steps(1);
    EXPECT_EQ(count("area:enter:A"), 1u);
}

TEST_F(Triggers, TriggerCarriedByABodySeesObstaclesButNotItsOwnBodyNorTheRoad) {
    GameObject& road = object("Road", {0, 0, 0});
    auto* mesh = road.addComponent<MeshCollider>();
    mesh->strip = {{0, 0, -50}, {0, 0, 50}};
    mesh->refresh();
    staticBox("Cone", {0, 1, 10}, {0.5f, 0.5f, 0.5f});

    GameObject& bus = object("Bus", {0, 1, 0});
    auto* rb = bus.addComponent<Rigidbody>();
    rb->useGravity = false;
    // This box lies wholly inside the sensor, so the two overlap from the first step.
    box(bus, {2, 1, 4});
    GameObject& sensor = object("Sensor", {0, 1, 0}, &bus);
    box(sensor, {3, 3, 8}, true);  // reaches down through the road
    log(sensor, "sensor");
    steps(5);
    EXPECT_TRUE(journal.empty()) << "neither the road nor its own body";

    rb->setVelocity({0, 0, 5});
    // The cone's near face is at 9.75 and the sensor's front at 4. The gap of 5.75 m closes at 0.1
    // m per step, after about 58 of the 80 steps.
    steps(80);  // the sensor's front edge reaches the cone after about 1.2 s
    EXPECT_EQ(count("sensor:enter:Cone"), 1u);
    EXPECT_GT(count("sensor:stay:Cone"), 0u);
}

// Two trigger volumes meet only where one of them hears triggers, and only that side is told: a
// stop area tinted by a passing sensor, a sensor hearing a volume leave.
TEST_F(Triggers, ATriggerThatHearsTriggersIsToldOfAnotherPassingThrough) {
    struct Case {
        bool areaHears, sensorHears;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        journal.clear();
        GameObject& area = staticBox("Area", {0, 0, 0}, {4, 4, 4}, true);
        area.getComponent<BoxCollider>()->setHearsTriggers(c.areaHears);
        log(area, "area");
        GameObject& bus = object("Bus", {-8, 0, 0});
        auto* rb = bus.addComponent<Rigidbody>();
        rb->useGravity = false;
        GameObject& sensor = object("Sensor", {-8, 0, 0}, &bus);
        box(sensor, {2, 2, 2}, true).setHearsTriggers(c.sensorHears);
        log(sensor, "sensor");
        rb->setVelocity({5, 0, 0});
        // The sensor travels 20 m, from -8 to 12. It overlaps the area while |x| < 3, its
        // half-width 1 plus the area's 2, which is about 60 steps.
        steps(200);  // through the area and out again
        const std::string what = std::string("area hears ") + (c.areaHears ? "yes" : "no") + ", sensor " +
                                 (c.sensorHears ? "yes" : "no");
        EXPECT_EQ(count("area:enter:Sensor"), c.areaHears ? 1u : 0u) << what;
        EXPECT_EQ(count("area:exit:Sensor"), c.areaHears ? 1u : 0u) << what;
        EXPECT_EQ(count("sensor:enter:Area"), c.sensorHears ? 1u : 0u) << what;
        EXPECT_EQ(count("sensor:exit:Area"), c.sensorHears ? 1u : 0u) << what;
        EXPECT_EQ(count("sensor:stay:Area") > 0, c.sensorHears) << what;
        // The loop reuses one engine, so both objects go, and the step lets their removal take
        // effect before the next case builds new ones under the same names.
        engine.destroy(area);
        engine.destroy(bus);
        steps(1);
    }
}

/// Throws from its trigger hook.
struct Thrower : Component {
    void onTriggerEnter(Collider&) override { throw std::runtime_error("bad hook"); }
};

TEST_F(Triggers, AThrowingHookIsLoggedAndTheOthersStillRun) {
    LogCapture logs;
    GameObject& area = staticBox("Area", {0, 0, 0}, {4, 4, 4}, true);
    // Sits on the same object as the log, so both are due the same enter and the log shows whether
    // the throw cut the round short.
    area.addComponent<Thrower>();
    log(area, "area");
    bodyBox("A", {0, 0, 0}, {1, 1, 1}, 1.f, false);
    steps(2);
    EXPECT_EQ(count("area:enter:A"), 1u);
    // Two steps give two stays, so the step that sends the enter sends a stay as well.
    EXPECT_EQ(count("area:stay:A"), 2u);
    EXPECT_TRUE(logs.contains("onTriggerEnter failed: bad hook"));
}

}  // namespace
}  // namespace physicstest
