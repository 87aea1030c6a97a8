#pragma once
// Spins its object at a constant rate about a local axis, on unscaled time, so that it keeps
// turning while the game is paused (menu decorations, the showroom platform).
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/reflect.h"

class Rotator : public platform::Component {
public:
    float rotataionSpeed = 0.f;                  ///< degrees per second
    platform::Vec3 rotationAxis{0.f, 1.f, 0.f};  ///< axis in the object's local space
    platform::Handle<platform::GameObject> myTransform;  ///< its own object, cached at creation

    void awake() override;
    void update() override;

    static void reflect(platform::Reflect<Rotator>& r) {
        r.field("rotataionSpeed", &Rotator::rotataionSpeed).field("rotationAxis", &Rotator::rotationAxis);
    }
};
