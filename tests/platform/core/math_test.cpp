/*
 * Checks rotations, angle differences and transform poses against vectors small enough to work out
 * by hand. Forward is +z, right is +x and up is +y, with angles in degrees. The transform test is
 * one running sequence, so its later expectations rest on the moves made before them.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"

using namespace platform;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerYawTurnsForwardToTheRightAndRoundTrips) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    expectNear(Quat::euler(-90, 0, 0) * Vec3::forward(), Vec3::up());
    // The angles themselves are compared, so each input is already in the form eulerAngles
    // returns: 350 rather than -10.
    for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 350, 0}, Vec3{45, 0, 0}, Vec3{0, 180, 0}})
        expectNear(Quat::euler(e).eulerAngles(), e, 1e-2f);
    EXPECT_NEAR(deltaAngle(350, 10), 20, 1e-4);
    EXPECT_NEAR(deltaAngle(10, 350), -20, 1e-4);
}

TEST(Transforms, WorldPoseThroughParentsLookAtTranslateRotate) {
    Engine engine;
    GameObject& parent = engine.createObject("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = engine.createObject("C", &parent);
    child.transform().setLocalPosition({0, 0, 2});
    // The parent's yaw of 90 turns the local offset (0, 0, 2) into (2, 0, 0), which is added to
    // (10, 0, 0).
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), Vec3::right());
    child.transform().setPosition({10, 5, 0});
    expectNear(child.transform().localPosition(), {0, 5, 0});

    GameObject& o = engine.createObject("O");
    o.transform().lookAt({0, 0, -5});
    expectNear(o.transform().forward(), {0, 0, -1});
    // The step follows the object's own axes: after lookAt its +z is the world's -z.
    o.transform().translate({0, 0, 1});
    expectNear(o.transform().position(), {0, 0, -1});
    o.transform().rotate(Vec3::up(), 90);
    expectNear(o.transform().forward(), {-1, 0, 0});

    uint64_t v = child.transform().version();
    parent.transform().setPosition({0, 0, 0});
    EXPECT_NE(child.transform().version(), v) << "moving a parent moves the child";
    child.setParent(nullptr);
    expectNear(child.transform().position(), {0, 5, 0});
}

}  // namespace
