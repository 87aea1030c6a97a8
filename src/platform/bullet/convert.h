#pragma once
// Conversions between the engine's maths types and Bullet's (same axes, same rotation convention).
#include <btBulletDynamicsCommon.h>

#include "platform/math.h"

namespace platform::physics_detail {

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat quat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform pose(Vec3 p, Quat q) { return btTransform(bt(q), bt(p)); }

}  // namespace platform::physics_detail
