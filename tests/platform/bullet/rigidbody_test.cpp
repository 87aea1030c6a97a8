/*
 * Builds small scenes, runs them for a counted number of physics steps and compares positions and
 * velocities with values worked out by hand, for dynamic bodies and the static colliders they
 * meet. The engine is a member of the fixture, so each test starts with a fresh one. Most tests
 * lay out objects, call steps(n), where one step is 0.02 s of game time, then read the transform
 * or the body. The tolerances leave room for stepwise integration and for contacts to settle.
 */
#include "physics_kit.h"

namespace physicstest {
namespace {

using Bodies = PhysicsScene;

/// Writes a velocity in every fixed update, as the stop areas do.
struct Brake : Component {
    Handle<Rigidbody> body;
    float factor = 0.5f;
    void fixedUpdate() override {
        if (body) body->setVelocity(body->velocity() * factor);
    }
};

TEST_F(Bodies, StepsExactlyOncePerFiftiethOfGameTimeAndNotAtTimeScaleZero) {
    world();
    // 60 frames share 50 steps of 0.02 s, so at least ten frames run none and their time has to
    // carry over.
    engine.runSeconds(1.f, 1.f / 60.f);
    EXPECT_EQ(world().stepCount(), 50);
    Time::setTimeScale(0);
    engine.runSeconds(1.f, 1.f / 60.f);
    EXPECT_EQ(world().stepCount(), 50);
    // The scale is set through a static call, not on this engine, so it is put back for the tests
    // that follow.
    Time::setTimeScale(1);
}

TEST_F(Bodies, GravitySwitchAndFreeFall) {
    Rigidbody& falling = bodyBox("Falling", {0, 0, 0}, {1, 1, 1});
    Rigidbody& floating = bodyBox("Floating", {5, 0, 0}, {1, 1, 1}, 1.f, false);
    steps(50);
    // One second of free fall is 4.905 m. Updating velocity before position in each step gives
    // 9.81 * 0.02 * 0.02 * (1 + ... + 50) = 5.003 m, so the tolerance has to cover about 0.1 m.
    EXPECT_NEAR(falling.transform().position().y, -0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(falling.velocity().y, -9.81f, 0.01f);
    EXPECT_EQ(floating.transform().position().y, 0.f);
    floating.useGravity = true;  // fields may be written at any time
    steps(50);
    EXPECT_LT(floating.velocity().y, -9.f);
}

TEST_F(Bodies, VelocityWrittenInFixedUpdateTakesEffectInThatStep) {
    Rigidbody& rb = bodyBox("Sled", {0, 0, 0}, {1, 1, 1}, 1.f, false);
    rb.setVelocity({8, 0, 0});
    auto* brake = rb.gameObject().addComponent<Brake>();
    brake->body = Handle<Rigidbody>(&rb);
    steps(3);
    EXPECT_FLOAT_EQ(rb.velocity().x, 1.f) << "halved in each of three steps";
    // The hook runs before the body moves, so the three steps travel at 4, 2 and 1 m/s, 0.14 m in
    // total. A write that took effect one step late would give 8, 4 and 2, or 0.28 m.
    EXPECT_NEAR(rb.transform().position().x, (4 + 2 + 1) * 0.02f, 1e-5f);
}

TEST_F(Bodies, FrozenAxesDoNotMoveButRotationStaysFree) {
    Rigidbody& rb = bodyBox("Puck", {0, 0, 0}, {1, 1, 1}, 1.f);
    rb.freezePositionX = true;
    rb.freezePositionY = true;
    // Without drag the spin stays at 90 degrees per second, so the 50 steps below turn the body by
    // 90 degrees.
    rb.angularDrag = 0;
    steps(1);
    rb.setVelocity({3, 3, 3});
    EXPECT_EQ(rb.velocity(), (Vec3{0, 0, 3})) << "a write keeps frozen axes at zero";
    rb.addImpulse({5, 5, 0});
    rb.setAngularVelocity({0, 90, 0});
    steps(50);
    Vec3 p = rb.transform().position();
    EXPECT_EQ(p.x, 0.f);
    EXPECT_EQ(p.y, 0.f) << "gravity does not pull a frozen axis either";
    EXPECT_NEAR(p.z, 3.f, 0.01f);
    EXPECT_NEAR(rb.transform().eulerAngles().y, 90.f, 1.f);
}

TEST_F(Bodies, MassScalesTheEffectOfAnImpulse) {
    Rigidbody& light = bodyBox("Light", {0, 0, 0}, {1, 1, 1}, 2.f, false);
    Rigidbody& heavy = bodyBox("Heavy", {5, 0, 0}, {1, 1, 1}, 8.f, false);
    steps(1);
    light.addImpulse({4, 0, 0});
    heavy.addImpulse({4, 0, 0});
    // Velocity changes by impulse over mass, 4 / 2 and 4 / 8, and is read with no step in between.
    EXPECT_FLOAT_EQ(light.velocity().x, 2.f);
    EXPECT_FLOAT_EQ(heavy.velocity().x, 0.5f);
}

TEST_F(Bodies, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody& rb = bodyBox("Bus", {0, 0, 0}, {1, 1, 1}, 1.f, false);
    rb.setVelocity({1, 0, 0});
    steps(10);
    rb.transform().setPosition({100, 5, 0});
    steps(10);
    EXPECT_NEAR(rb.transform().position().x, 100.2f, 1e-4f);
    EXPECT_EQ(rb.transform().position().y, 5.f);
}

TEST_F(Bodies, MovedStaticColliderIsWhereTheBodyMeetsIt) {
    GameObject& shelf = staticBox("Shelf", {0, -0.5f, 0}, {4, 1, 4});
    Rigidbody& crate = bodyBox("Crate", {10, 3, 0}, {1, 1, 1});
    steps(1);
    shelf.transform().setPosition({10, -0.5f, 0});  // game code moves a static collider
    steps(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, MovedStaticCollidersAmongManyAreFollowedNearBodiesAtOnceAndFarOnesSoon) {
    for (int i = 0; i < 200; ++i) staticBox("Box" + std::to_string(i), {500.f + 3 * i, 0, 500}, {1, 1, 1});
    GameObject& floorUnder = staticBox("Floor", {0, -0.5f, 0}, {6, 1, 6});
    GameObject& shelf = staticBox("Shelf", {300, -0.5f, 300}, {4, 1, 4});
    Rigidbody& resting = bodyBox("Resting", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& falling = bodyBox("Falling", {40, 6, 0}, {1, 1, 1}, 1.f, false);
    steps(200);
    ASSERT_NEAR(resting.transform().position().y, 0.5f, 0.02f);

    ASSERT_TRUE(resting.isSleeping());
    // The top of the floor goes from 0 to 0.3, so the crate, 0.5 from centre to underside, ends at
    // 0.8.
    floorUnder.transform().setPosition({0, -0.2f, 0});  // lifted under the sleeping crate
    shelf.transform().setPosition({40, -0.5f, 0});      // far from everything, moved under the falling one
    falling.useGravity = true;
    steps(1);
    EXPECT_GT(resting.transform().position().y, 0.55f) << "near a body: followed in the next step, and it wakes";
    // Falling 5.5 m takes about 1.06 s, or 53 steps; the shelf has to be followed before then.
    steps(120);
    EXPECT_NEAR(resting.transform().position().y, 0.8f, 0.05f);
    EXPECT_NEAR(falling.transform().position().y, 0.5f, 0.05f) << "caught in time by the shelf";
    RaycastHit hit;
    shelf.transform().setPosition({300, -0.5f, 300});
    EXPECT_FALSE(world().raycast({40, 10, 0}, {0, -1, 0}, 20.f, hit, QueryMask::StaticObstacles, &falling))
        << "a query sees a move at once";
}

TEST_F(Bodies, ComesToRestAsleepAndWakesWhenTheFloorGoes) {
    GameObject& ground = floor();
    Rigidbody& crate = bodyBox("Crate", {0, 1, 0}, {1, 1, 1}, 50.f);
    steps(250);
    EXPECT_TRUE(crate.isSleeping());
    EXPECT_EQ(crate.velocity().length(), 0.f) << "asleep means exactly at rest";
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    // A crate left asleep would hang at 0.5; awake, it falls about 1.2 m in 25 steps.
    ground.setActive(false);
    steps(25);
    EXPECT_LT(crate.transform().position().y, 0.f);
}

TEST_F(Bodies, ChildCollidersFormOneCompoundThatMovesAndRotatesAsABody) {
    floor();
    GameObject& cart = object("Cart", {0, 1, 0});
    cart.addComponent<Rigidbody>()->mass = 20.f;
    // setPosition takes world coordinates: y = 1 puts the child level with the cart, so the cart
    // comes to rest at half a child box, 0.25.
    GameObject& left = object("Left", {-1, 1, 0}, &cart);
    GameObject& right = object("Right", {1, 1, 0}, &cart);
    box(left, {0.5f, 0.5f, 0.5f});
    box(right, {0.5f, 0.5f, 0.5f});
    steps(150);
    EXPECT_NEAR(cart.transform().position().y, 0.25f, 0.03f) << "rests on both child boxes";
    EXPECT_NEAR(left.transform().position().x, -1.f, 0.01f);
    EXPECT_EQ(world().bodyCount(), 1u);
}

TEST_F(Bodies, SceneDataConfiguresBodiesAndColliders) {
    Json scene = Json::parse(R"({"objects": [
        {"name": "Area", "position": [0, 0, 0],
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 2, 3], "isTrigger": true}}]},
        {"name": "Ball", "position": [0, 5, 0],
         "components": [{"type": "Rigidbody", "fields": {"mass": 3, "useGravity": false, "velocity": [1, 0, 0]}},
                        {"type": "SphereCollider", "fields": {"radius": 0.25}}]}]})");
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "Test"));
    GameObject* area = engine.find("Area");
    GameObject* ball = engine.find("Ball");
    ASSERT_TRUE(area && ball);
    // Read before the first step, so loading alone has to size the collider.
    EXPECT_EQ(area->getComponent<BoxCollider>()->bounds().size(), (Vec3{1, 2, 3}));
    EXPECT_TRUE(area->getComponent<BoxCollider>()->isTrigger);
    steps(50);
    EXPECT_NEAR(ball->transform().position().x, 1.f, 1e-4f);
    EXPECT_EQ(ball->transform().position().y, 5.f);
}

}  // namespace
}  // namespace physicstest
