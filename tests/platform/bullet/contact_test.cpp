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

TEST_F(Contacts, MoreTouchingPairsThanTheWorldPreparesForAllLandAndRest) {
    // 320 crates on the floor: more contacts and pair algorithms than the world's pools hold.
    floor();
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 320; ++i) {
        Rigidbody& crate = bodyBox("Crate", {static_cast<float>(i % 20) * 2.f - 19.f, 0.7f, static_cast<float>(i / 20) * 2.f - 15.f}, {1, 1, 1});
        log(crate.gameObject(), "crate");
        crates.push_back(&crate);
    }
    steps(50);
    EXPECT_EQ(count("crate:collide:Floor"), crates.size());
    for (Rigidbody* crate : crates) EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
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

// A body that loses its contact points begins a new contact only once it has really come apart:
// rocking off by centimetres is the same contact, a pull back and re-hit within half a second is a
// new one.
TEST_F(Contacts, ARehitCountsOnceTheBodyHasComeApart) {
    struct Case {
        const char* name;
        float backSpeed;  ///< m/s away from the wall
        int backSteps;    ///< steps of that speed before pushing again
        size_t collisions;
    } cases[] = {
        {"nudged back about 1 cm", 0.5f, 2, 1},
        {"rocked back about 7 cm", 1.5f, 2, 1},
        {"pulled back about 15 cm, back within 0.5 s", 2.5f, 5, 2},
        {"pulled back about 25 cm, back within 0.5 s", 4.f, 5, 2},
    };
    floor();
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        z += 20;  // each case at a wall of its own
        const std::string wall = "Wall" + std::to_string(static_cast<int>(z));
        staticBox(wall, {3, 1, z}, {1, 2, 10});
        GameObject& o = object("Ball", {0, 0.5f, z});
        auto* ball = o.addComponent<Rigidbody>();
        ball->mass = 10.f;
        o.addComponent<SphereCollider>()->radius = 0.5f;
        log(o, "ball");
        const std::string hit = "ball:collide:" + wall;
        for (int i = 0; i < 100; ++i) {
            ball->addForce({400, 0, 0});
            steps(1);
        }
        ASSERT_EQ(count(hit), 1u);
        ball->setVelocity({-c.backSpeed, 0, 0});
        steps(c.backSteps);
        int apart = c.backSteps;
        while (ball->transform().position().x < 2.f - 0.01f && apart < 200) {
            ball->addForce({400, 0, 0});
            steps(1);
            ++apart;
        }
        EXPECT_LT(apart, 25) << "back at the wall within half a second";
        for (int i = 0; i < 50; ++i) {
            ball->addForce({400, 0, 0});
            steps(1);
        }
        EXPECT_EQ(count(hit), c.collisions);
        engine.destroy(o);
    }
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
