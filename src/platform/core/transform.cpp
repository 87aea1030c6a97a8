/*
 * Computes world placement from the local position, rotation and scale that each Transform stores.
 * World values are not cached: every read walks the parent() chain up to the root, so its cost
 * grows with depth. The world setters go the other way, turning the value into the parent's frame
 * before storing it as local. version() adds up counters along the same chain, so a count raised
 * in an ancestor shows in its descendants too.
 */
#include "platform/transform.h"

#include "platform/object.h"

namespace platform {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    Vec3 p = localPosition_;
    // Each ancestor scales, then rotates, then offsets the point. With an unrotated parent at x =
    // 5 and scale 2, local x = 1 becomes 5 + 2 * 1 = 7.
    for (const Transform* t = parent(); t; t = t->parent())
        p = t->localPosition_ + t->localRotation_ * scale(t->localScale_, p);
    return p;
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* t = parent(); t; t = t->parent()) q = t->localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale
    // the result is only approximate.
    for (const Transform* t = parent(); t; t = t->parent()) s = scale(t->localScale_, s);
    return s;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent())
        p = t->localPosition_ + t->localRotation_ * scale(t->localScale_, p);
    return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    // The recursion undoes the root first and this transform last, each in reverse order: offset,
    // rotation, scale. In the example of position(), 7 becomes (7 - 5) / 2 = 1.
    Vec3 local = parent() ? parent()->inverseTransformPoint(world) : world;
    Vec3 d = localRotation_.inverse() * (local - localPosition_);
    // An axis scaled to 0 cannot be inverted; it yields 0 instead of an infinity that would spread
    // into stored positions.
    auto inv = [](float s) { return s != 0.f ? 1.f / s : 0.f; };
    return scale(d, {inv(localScale_.x), inv(localScale_.y), inv(localScale_.z)});
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    setLocalRotation(p ? p->rotation().inverse() * world : world);
}

void Transform::setPositionAndRotation(Vec3 world, Quat rot) {
    Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    // Normalized so that rounding in the quaternion product does not build up over repeated calls.
    localRotation_ = (p ? p->rotation().inverse() * rot : rot).normalized();
    touch();
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 f = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (f.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(f, worldUp));
}

void Transform::translate(Vec3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    Quat r = Quat::angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotate(Vec3 eulerDeg, Space space) {
    Quat r = Quat::euler(eulerDeg);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

uint64_t Transform::version() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent()) v += t->version_ + t->owner_.parentVersion_;
    return v;
}

}  // namespace platform
