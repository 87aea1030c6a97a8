#pragma once
// An orbiting look-around camera rig: pointer drags turn the pivot about the vertical and move the
// camera up and down within limits; after every other update of the frame the camera is placed
// behind and above the pivot and aimed at it.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/reflect.h"

class Camera_movement : public platform::Component {
public:
    platform::Handle<platform::GameObject> player_cam;    ///< the camera placed and aimed
    platform::Handle<platform::GameObject> center_point;  ///< the pivot it orbits
    float distance = 10.f;       ///< m behind the pivot, along its backward direction
    float max_height = 5.f;      ///< m, upper bound of height
    float min_height = 0.5f;     ///< m, lower bound of height
    float orbiting_speed = 90.f; ///< degrees of yaw per unit of horizontal pointer movement per second
    float vertical_speed = 2.f;  ///< m of height per unit of vertical pointer movement per second
    float height = 2.f;          ///< m above the pivot; changes with input

    void update() override;
    void lateUpdate() override;

    static void reflect(platform::Reflect<Camera_movement>& r);
};
