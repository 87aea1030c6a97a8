// 4x4 matrices for the renderer and the camera.
#include <cmath>

#include "platform/camera.h"

namespace platform {

// Builds, combines and inverts matrices that act on column vectors, so translation sits in column
// 3 and in a product the right-hand factor applies first. A new Mat4 is the identity, and the
// builders write only the entries that differ from it. Camera chains the results as projection *
// view and sends points through transform, whose fourth output is the w for the perspective
// divide.
Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::rotation(Quat q) {
    // The formulas below hold only for a unit quaternion; another length would add scale or shear.
    q = q.normalized();
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat4 r;
    // For 90 degrees about Z, z and w are both about 0.707: entry (0, 0) becomes 0, (1, 0) becomes
    // 1 and (0, 1) becomes -1, so X turns onto Y.
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - z * w);
    r.at(0, 2) = 2 * (x * z + y * w);
    r.at(1, 0) = 2 * (x * y + z * w);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - x * w);
    r.at(2, 0) = 2 * (x * z - y * w);
    r.at(2, 1) = 2 * (y * z + x * w);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Mat4 Mat4::scaling(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
}

// Scaling comes first so that it acts along the object's own axes. With scale 2, 90 degrees about
// Z and translation (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and then (5, 2,
// 0).
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) { return translation(t) * rotation(q) * scaling(s); }

// Divides by the aspect and by nearZ - farZ, so the aspect must not be 0 nor the planes equal;
// Camera::projectionMatrix clamps its fields before calling.
Mat4 Mat4::perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    const float f = 1.f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // With near 1 and far 3 these two entries are -2 and -3: eye z -1 gives -1 / 1 = -1, and eye z
    // -3 gives 3 / 3 = 1.
    r.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    r.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
    // Makes w the distance ahead of the eye, -z; the identity's 1 at (3, 3) has to be cleared or
    // it would be added to that.
    r.at(3, 2) = -1;
    r.at(3, 3) = 0;
    return r;
}

// The last row stays that of the identity, so w is 1 and depth is linear. With l = 0 and r = 800,
// x = 0 maps to -1 and x = 800 to 1. Opposite sides must differ.
Mat4 Mat4::orthographic(float l, float r, float b, float t, float nearZ, float farZ) {
    Mat4 m;
    m.at(0, 0) = 2 / (r - l);
    m.at(1, 1) = 2 / (t - b);
    m.at(2, 2) = -2 / (farZ - nearZ);
    m.at(0, 3) = -(r + l) / (r - l);
    m.at(1, 3) = -(t + b) / (t - b);
    m.at(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
    return m;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    const Vec3 f = (target - eye).normalized();
    Vec3 s = cross(f, up);
    // When `up` is parallel to the view direction the cross product vanishes, as when looking
    // straight down with Y up. X then stands in for it, or Z if the view already runs close to X.
    if (s.length() < 1e-6f) s = cross(f, std::fabs(f.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1});
    s = s.normalized();
    // Already of unit length, since s and f are perpendicular unit vectors; it replaces an `up`
    // that may be tilted towards the view.
    const Vec3 u = cross(s, f);
    Mat4 m;
    m.at(0, 0) = s.x, m.at(0, 1) = s.y, m.at(0, 2) = s.z;
    m.at(1, 0) = u.x, m.at(1, 1) = u.y, m.at(1, 2) = u.z;
    m.at(2, 0) = -f.x, m.at(2, 1) = -f.y, m.at(2, 2) = -f.z;
    // The last column is minus the rotated eye position, which puts the eye at the origin; the
    // third is positive because its row is already negated.
    m.at(0, 3) = -dot(s, eye);
    m.at(1, 3) = -dot(u, eye);
    m.at(2, 3) = dot(f, eye);
    return m;
}

Mat4 Mat4::inverse() const {
    // The adjugate by cofactors, divided by the determinant.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the cofactors just computed.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is on the determinant itself, which shrinks with the cube of a uniform scale: a
    // scale of 1e-7 gives 1e-21 and returns the identity.
    if (std::fabs(det) < 1e-20f) return identity();
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

void Mat4::transform(Vec3 p, float out[4]) const {
    // The w of 1 is what lets column 3, the translation, take effect.
    const float in[4] = {p.x, p.y, p.z, 1};
    for (int row = 0; row < 4; ++row) {
        out[row] = 0;
        for (int k = 0; k < 4; ++k) out[row] += at(row, k) * in[k];
    }
}

// Drops w, so after a projection matrix the result can't be divided; use transform there.
Vec3 Mat4::transformPoint(Vec3 p) const {
    float v[4];
    transform(p, v);
    return {v[0], v[1], v[2]};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    // The product is built in a separate matrix, so assigning it back to an operand works.
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

}  // namespace platform
