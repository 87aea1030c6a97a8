#include "physics_kit.h"

namespace physicstest {
namespace {

using Contacts = PhysicsScene;

TEST_F(Contacts, LandingAndRestingGiveOneCollisionEnter) {
    floor();
    Rigidbody& crate = bodyBox("Crate", {0, 2, 0}, {1, 1, 1}, 10.f);
    EventLog& l = log(crate.gameObject(), "crate");
    steps(300);
    EXPECT_EQ(count("crate:collide:Floor"), 1u);
    ASSERT_EQ(l.collisions.size(), 1u);
    const Collision& c = l.collisions[0];
    EXPECT_EQ(c.gameObject->name(), "Floor");
    EXPECT_EQ(c.rigidbody, nullptr) << "the floor is static";
    EXPECT_EQ(c.thisCollider, crate.getComponent<BoxCollider>());
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1.f, 1e-3f) << "from the floor towards the crate";
        EXPECT_NEAR(p.point.y, 0.f, 0.05f);
    }
    EXPECT_LT(c.relativeVelocity.y, -4.f) << "falling about 1.5 m before the contact";
}

TEST_F(Contacts, PushingIntoAWallIsOneCollisionUntilTheBodyLetsGo) {
    floor();
    staticBox("Wall", {3, 1, 0}, {1, 2, 10});
    // A ball pressed against a wall is the case where Bullet drops the contact for single steps.
    GameObject& o = object("Ball", {0, 0.5f, 0});
    auto* ball = o.addComponent<Rigidbody>();
    ball->mass = 10.f;
    o.addComponent<SphereCollider>()->radius = 0.5f;
    log(o, "ball");
    steps(20);
    journal.clear();
    for (int i = 0; i < 1000; ++i) {
        ball->addForce({200, 0, 0});
        steps(1);
    }
    EXPECT_EQ(count("ball:collide:Wall"), 1u);

    ball->setVelocity({-4, 0, 0});
    steps(60);  // more than a second away
    ball->setVelocity({5, 0, 0});
    steps(60);
    EXPECT_EQ(count("ball:collide:Wall"), 2u) << "a new contact after letting go";
}

TEST_F(Contacts, BothBodiesOfAPairGetItOnce) {
    Rigidbody& a = bodyBox("A", {0, 0, 0}, {1, 1, 1}, 1.f, false);
    Rigidbody& b = bodyBox("B", {3, 0, 0}, {1, 1, 1}, 1.f, false);
    EventLog& la = log(a.gameObject(), "a");
    EventLog& lb = log(b.gameObject(), "b");
    a.setVelocity({4, 0, 0});
    steps(60);
    EXPECT_EQ(count("a:collide:B"), 1u);
    EXPECT_EQ(count("b:collide:A"), 1u);
    ASSERT_EQ(la.collisions.size(), 1u);
    ASSERT_EQ(lb.collisions.size(), 1u);
    EXPECT_EQ(la.collisions[0].rigidbody, &b);
    EXPECT_NEAR(la.collisions[0].relativeVelocity.x, 4.f, 0.01f);
    EXPECT_NEAR(lb.collisions[0].relativeVelocity.x, -4.f, 0.01f);
    EXPECT_LT(la.collisions[0].contacts[0].normal.x, -0.9f) << "from B towards A";
    EXPECT_GT(lb.collisions[0].contacts[0].normal.x, 0.9f);
}

}  // namespace
}  // namespace physicstest
