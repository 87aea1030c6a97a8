/*
 * Checks how a world point is projected to pixels, how a matrix is built from position, rotation
 * and scale, and how the active camera is picked. The projection cases are rows of a table fed
 * through one parameterised test, which builds a camera per row. The matrix test takes the
 * Transform as its reference. The last test changes depth, switch and activation step by step on
 * one engine, so its checks depend on the changes before them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"

using namespace platform;

namespace {

// Half the height is 300 pixels. With a 90 degree view, a point as far sideways or up as it is
// ahead lands 300 pixels from the centre. For looking_down_forward_is_up, 5 m off at a distance of
// 10 m gives 300 * 5 / 10 = 150, hence y = 450.
const Vec2 kScreen{800, 600};

struct ScreenCase {
    const char* name;
    Vec3 cameraPosition;
    Vec3 cameraEuler;
    Vec3 point;
    std::optional<Vec2> expected;  ///< pixels, y up; empty: behind the camera
};

class WorldToScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(WorldToScreen, LandsWhereThePlayerWouldSeeIt) {
    Engine engine;
    GameObject& o = engine.createObject("Main Camera");
    o.transform().setPosition(GetParam().cameraPosition);
    o.transform().setEulerAngles(GetParam().cameraEuler);
    Camera* cam = o.addComponent<Camera>();
    cam->fieldOfView = 90;
    auto got = cam->worldToScreenPoint(GetParam().point, kScreen);
    ASSERT_EQ(got.has_value(), GetParam().expected.has_value());
    // The assertion above made sure both are filled or both empty, so past this return the
    // expected value can be read too.
    if (!got) return;
    EXPECT_NEAR(got->x, GetParam().expected->x, 0.05f);
    EXPECT_NEAR(got->y, GetParam().expected->y, 0.05f);
}

// With a 90 degree vertical view, a point as far up as it is ahead sits on the top edge; the
// horizontal half-width is the aspect (4/3) times that.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldToScreen,
    ::testing::Values(ScreenCase{"ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, Vec2{400, 300}},
                      ScreenCase{"top_edge", {0, 0, 0}, {0, 0, 0}, {0, 10, 10}, Vec2{400, 600}},
                      ScreenCase{"right_edge", {0, 0, 0}, {0, 0, 0}, {10 * 4.f / 3.f, 0, 10}, Vec2{800, 300}},
                      ScreenCase{"behind", {0, 0, 0}, {0, 0, 0}, {0, 0, -10}, std::nullopt},
                      ScreenCase{"moved", {5, 2, -3}, {0, 0, 0}, {5, 2, 7}, Vec2{400, 300}},
                      ScreenCase{"turned_right", {0, 0, 0}, {0, 90, 0}, {10, 0, 0}, Vec2{400, 300}},
                      ScreenCase{"turned_right_left_of_view", {0, 0, 0}, {0, 90, 0}, {10, 0, 10}, Vec2{400 - 300 * 1.f, 300}},
                      ScreenCase{"looking_down", {0, 10, 0}, {90, 0, 0}, {0, 0, 0}, Vec2{400, 300}},
                      ScreenCase{"looking_down_forward_is_up", {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, Vec2{400, 450}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mat4, TrsMovesPointsLikeTheTransform) {
    Engine engine;
    GameObject& parent = engine.createObject("Bus");
    parent.transform().setPosition({3, 1, -2});
    parent.transform().setEulerAngles({10, 70, -20});
    // Uneven scale together with a rotation about three axes makes a wrong order of scaling,
    // rotating and moving show up as a different point.
    parent.transform().setLocalScale({2, 1, 0.5f});
    const Transform& t = parent.transform();
    Mat4 m = Mat4::trs(t.position(), t.rotation(), t.lossyScale());
    for (Vec3 p : {Vec3{1, 2, 3}, Vec3{-4, 0, 0.5f}}) {
        Vec3 a = m.transformPoint(p), b = t.transformPoint(p);
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
}

TEST(ActiveCamera, IsTheHighestDepthAmongThoseOnAndActive) {
    registerCameraTypes();
    Engine engine;
    EXPECT_EQ(activeCamera(engine), nullptr);
    auto add = [&](const char* name, float depth) {
        Camera* c = engine.createObject(name).addComponent<Camera>();
        c->depth = depth;
        return c;
    };
    Camera* main = add("Main Camera", 0);
    EXPECT_EQ(activeCamera(engine), main);
    Camera* garage = add("Garage Camera", 2);
    Camera* tie = add("Second Garage Camera", 2);
    EXPECT_EQ(activeCamera(engine), garage) << "ties go to the first in scene order";
    // Switching the component off and deactivating its object, as done to the next one, both take
    // a camera out of the choice.
    garage->setOn(false);
    EXPECT_EQ(activeCamera(engine), tie);
    tie->gameObject().setActive(false);
    EXPECT_EQ(activeCamera(engine), main);
    // Back on after the others: a tie still goes by scene order, not by who came back first.
    tie->gameObject().setActive(true);
    garage->setOn(true);
    EXPECT_EQ(activeCamera(engine), garage);
    // No frame runs after this call, yet the next check expects the destroyed camera to be out of
    // the choice.
    engine.destroy(garage->gameObject());
    EXPECT_EQ(activeCamera(engine), tie);
    main->depth = 5;  // a field set by a script counts at once
    EXPECT_EQ(activeCamera(engine), main);
}

}  // namespace
