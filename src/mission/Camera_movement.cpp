/*
 * Splits the work over two phases: update() moves the pivot to this object and turns pointer input
 * into yaw and height, then lateUpdate() places the camera from the result. The yaw lives in the
 * pivot's own rotation, so nothing else needs to store it between frames.
 */
#include "mission/Camera_movement.h"

#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/time.h"

using platform::Vec3;

namespace {
constexpr Vec3 kPivotHeight{0.f, 1.57f, 0.f};  ///< m above this object where the pivot sits
}

void Camera_movement::update() {
    platform::GameObject* pivot = center_point.get();
    if (!pivot) return;
    float dt = platform::Time::deltaTime();
    const platform::Input& input = platform::Input::get();
    pivot->transform().setPosition(transform().position() + kPivotHeight);
    // Adding to the yaw Euler angle turns about the world vertical.
    float yaw = input.getAxis("Mouse X") * dt * orbiting_speed;
    pivot->transform().setRotation(platform::Quat::angleAxis(yaw, Vec3::up()) * pivot->transform().rotation());

    height = height - input.getAxis("Mouse Y") * dt * vertical_speed;
    // Clamping the stored value, not just the camera position, means a drag past the limit builds
    // up no excess: at 5 the next downward change takes effect at once.
    if (height < min_height)
        height = min_height;
    else if (height > max_height)
        height = max_height;
}

void Camera_movement::lateUpdate() {
    platform::GameObject* pivot = center_point.get();
    platform::GameObject* cam = player_cam.get();
    if (!pivot || !cam) return;
    Vec3 center = pivot->transform().position();
    // With a level pivot, distance is purely horizontal: 10 back and 2 up puts the camera about
    // 10.2 m from the pivot.
    cam->transform().setPosition(center - pivot->transform().forward() * distance + Vec3::up() * height);
    cam->transform().lookAt(center, Vec3::up());
}

void Camera_movement::reflect(platform::Reflect<Camera_movement>& r) {
    r.field("player_cam", &Camera_movement::player_cam)
        .field("center_point", &Camera_movement::center_point)
        .field("distance", &Camera_movement::distance)
        .field("max_height", &Camera_movement::max_height)
        .field("min_height", &Camera_movement::min_height)
        .field("orbiting_speed", &Camera_movement::orbiting_speed)
        .field("vertical_speed", &Camera_movement::vertical_speed)
        .field("height", &Camera_movement::height);
}
