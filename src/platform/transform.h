#pragma once
// Position, rotation and scale of a scene object, local to its parent.
// World values are computed through the parent chain on each call (hierarchies here are shallow).
#include <cstdint>

#include "platform/math.h"

namespace platform {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; touch(); }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = q.normalized(); touch(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; touch(); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    /// Product of the scales up the chain (ignores skew, as rotations here are rigid).
    Vec3 lossyScale() const;
    /// Sets world position and rotation at once (one version bump).
    void setPositionAndRotation(Vec3 world, Quat rot);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    /// Turns so that forward points at `target` (world) with up as close to `worldUp` as possible.
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    void translate(Vec3 delta, Space space = Space::Self);
    /// Rotates by `degrees` about `axis` (local axis by default).
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    /// Euler rotation in degrees (Z, then X, then Y), about local axes by default.
    void rotate(Vec3 eulerDeg, Space space = Space::Self);

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    /// Bumped on every change of this transform or of any ancestor's (through parent()->version()).
    /// Physics uses it to notice that game code moved a body.
    uint64_t version() const;

private:
    void touch() { ++version_; }

    GameObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    uint64_t version_ = 0;
};

}  // namespace platform
