/*
 * Checks the geometric questions asked of the physics world: collider bounds, closest points,
 * rays, box overlaps and ground made from a mesh. Shapes are placed at round numbers so that each
 * expected value can be worked out by hand. Most answers are read right after the objects are
 * placed, with no simulation step; the mesh case steps the world to let a crate come to rest.
 */
#include "physics_kit.h"

#include "platform/log.h"

namespace physicstest {
namespace {

using Shapes = PhysicsScene;

void expectBounds(const Bounds& b, Vec3 center, Vec3 extents) {
    EXPECT_NEAR(b.center.x, center.x, 1e-4f);
    EXPECT_NEAR(b.center.y, center.y, 1e-4f);
    EXPECT_NEAR(b.center.z, center.z, 1e-4f);
    EXPECT_NEAR(b.extents.x, extents.x, 1e-4f);
    EXPECT_NEAR(b.extents.y, extents.y, 1e-4f);
    EXPECT_NEAR(b.extents.z, extents.z, 1e-4f);
}

TEST_F(Shapes, WorldBoundsAreExactForRotatedScaledShapes) {
    GameObject& o = object("Block", {10, 0, 0});
    BoxCollider& b = box(o, {2, 1, 4});
    b.center = {0, 1, 0};
    // Extents are half sizes, so a 2 by 1 by 4 box gives 1, 0.5 and 2, and the collider's own
    // centre lifts the result by 1.
    expectBounds(b.bounds(), {10, 1, 0}, {1, 0.5f, 2});
    o.transform().setEulerAngles({0, 90, 0});
    expectBounds(b.bounds(), {10, 1, 0}, {2, 0.5f, 1});
    o.transform().setEulerAngles({0, 45, 0});
    // At 45 degrees both half sizes add to each ground axis: (1 + 2) * cos 45 is about 2.12, for x
    // and z alike.
    float h = (1 + 2) / std::sqrt(2.f);
    expectBounds(b.bounds(), {10, 1, 0}, {h, 0.5f, h});
    o.transform().setLocalScale({2, 2, 2});
    // The scale doubles the collider's centre offset as well as its size, so the middle rises from
    // 1 to 2.
    expectBounds(b.bounds(), {10, 2, 0}, {2 * h, 1, 2 * h});

    GameObject& s = object("Ball", {0, 3, 0});
    auto* sphere = s.addComponent<SphereCollider>();
    sphere->radius = 0.5f;
    s.transform().setEulerAngles({30, 40, 50});
    // Turning a ball must not widen its bounds, as turning a box around it would.
    expectBounds(sphere->bounds(), {0, 3, 0}, {0.5f, 0.5f, 0.5f});

    GameObject& c = object("Post", {0, 0, 0});
    auto* capsule = c.addComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 3.f;
    // The height includes the round caps: 3 gives a half height of 1.5, not 1.5 plus the radius.
    expectBounds(capsule->bounds(), {0, 0, 0}, {0.5f, 1.5f, 0.5f});
    c.transform().setEulerAngles({0, 0, 90});
    expectBounds(capsule->bounds(), {0, 0, 0}, {1.5f, 0.5f, 0.5f});
}

TEST_F(Shapes, ClosestPointOnAnObstacleGivesTheGapToIt) {
    // What the parking sensor measures: the obstacle's bounds point nearest to the bus, and back.
    GameObject& cone = staticBox("Cone", {3, 0.5f, 0}, {1, 1, 1});
    GameObject& bus = staticBox("Bus", {0, 1, 0}, {2, 2, 6});
    Bounds obstacle = cone.getComponent<BoxCollider>()->bounds();
    Bounds body = bus.getComponent<BoxCollider>()->bounds();
    // The cone spans 2.5 to 3.5 in x and 0 to 1 in y, so the bus position (0, 1, 0) is held to
    // (2.5, 1, 0). Held to the bus in turn, that gives x = 1 and a gap of 1.5.
    Vec3 point = obstacle.closestPoint(bus.transform().position());
    Vec3 onBody = body.closestPoint(point);
    EXPECT_EQ(point, (Vec3{2.5f, 1, 0}));
    EXPECT_EQ(onBody, (Vec3{1, 1, 0}));
    EXPECT_FLOAT_EQ(distance(point, onBody), 1.5f);
}

TEST_F(Shapes, RaycastFindsTheNearestColliderOfTheMaskAndSkipsAnIgnoredBody) {
    staticBox("Near", {5, 0, 0}, {1, 1, 1});
    staticBox("Far", {9, 0, 0}, {1, 1, 1});
    staticBox("Zone", {2, 0, 0}, {1, 1, 1}, true);
    Rigidbody& self = bodyBox("Self", {0, 0, 0}, {1, 1, 1}, 1.f, false);
    RaycastHit hit;
    // The ray starts inside Self, which is passed as the body to ignore, and Zone at x = 2 is a
    // trigger outside the mask. The first hit left is the face of Near at 4.5.
    ASSERT_TRUE(world().raycast({0, 0, 0}, {1, 0, 0}, 20.f, hit, QueryMask::Solid, &self));
    EXPECT_EQ(hit.collider->gameObject().name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {1, 0, 0}, 20.f, hit, QueryMask::Triggers));
    EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
    // With no mask and no ignored body given, a ray from outside stops at Self.
    ASSERT_TRUE(world().raycast({-5, 0, 0}, {1, 0, 0}, 20.f, hit));
    EXPECT_EQ(hit.rigidbody, &self);
    EXPECT_FALSE(world().raycast({0, 0, 0}, {1, 0, 0}, 4.f, hit, QueryMask::Solid, &self)) << "out of reach";
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 1, 0}, 20.f, hit, QueryMask::Solid, &self));
}

TEST_F(Shapes, CheckBoxReportsOverlapsOfTheMaskOnly) {
    staticBox("House", {0, 2, 10}, {4, 4, 4});
    staticBox("Zone", {0, 2, 0}, {4, 4, 4}, true);
    // The size is given as half extents: this box covers z from 6.5 to 8.5 and the house begins at
    // 8.
    EXPECT_TRUE(world().checkBox({0, 2, 7.5f}, {1, 1, 1}, Quat::identity(), QueryMask::StaticObstacles));
    // Reaches z = 6.9 and misses. Turned by 90 degrees below, its half length of 3 lies along z
    // and reaches 9.5.
    EXPECT_FALSE(world().checkBox({0, 2, 6.5f}, {3, 1, 0.4f}, Quat::identity(), QueryMask::StaticObstacles));
    EXPECT_TRUE(world().checkBox({0, 2, 6.5f}, {3, 1, 0.4f}, Quat::euler(0, 90, 0), QueryMask::StaticObstacles))
        << "turned, the long side reaches the house";
    // This box lies inside Zone, yet a trigger is no static obstacle; the next check finds it
    // through the trigger mask.
    EXPECT_FALSE(world().checkBox({0, 2, 0}, {1, 1, 1}, Quat::identity(), QueryMask::StaticObstacles));
    EXPECT_TRUE(world().checkBox({0, 2, 0}, {1, 1, 1}, Quat::identity(), QueryMask::Triggers));
}

TEST_F(Shapes, MeshGroundFromAStripCarriesABodyAndBadDataIsNamed) {
    GameObject& road = object("Road", {0, 0, 0});
    auto* mesh = road.addComponent<MeshCollider>();
    // Points along the middle of the road, flat up to z = 0 and then rising by 1. The width of 6
    // puts the edges at 3 on either side.
    mesh->strip = {{0, 0, -20}, {0, 0, 0}, {0, 1, 20}};
    mesh->stripWidth = 6;
    mesh->refresh();
    Rigidbody& ball = bodyBox("Crate", {0, 2, -10}, {1, 1, 1});
    steps(150);
    // The crate lands on the flat part, so its centre rests at half its height.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    expectBounds(mesh->bounds(), {0, 0.5f, 0}, {3.f, 0.5f, 20.f});

    LogCapture logs;
    GameObject& bad = object("Bad", {0, 0, 0});
    auto* broken = bad.addComponent<MeshCollider>();
    broken->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow indices 0 to 2, so the 3 is refused. The message counts items from 0,
    // which makes it item 2.
    broken->triangles = {0, 1, 3};
    broken->refresh();
    steps(1);
    EXPECT_TRUE(logs.contains("MeshCollider on \"Bad\": field \"triangles\" item 2 is 3, expected a vertex index below 3"));
}

}  // namespace
}  // namespace physicstest
