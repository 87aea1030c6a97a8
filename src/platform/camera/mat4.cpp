// 4x4 matrices for the renderer and the camera.
#include <cmath>

#include "platform/camera.h"

namespace platform {

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::rotation(Quat q) {
    q = q.normalized();
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat4 r;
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

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) { return translation(t) * rotation(q) * scaling(s); }

Mat4 Mat4::perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    const float f = 1.f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    r.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    r.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
    r.at(3, 2) = -1;
    r.at(3, 3) = 0;
    return r;
}

void Mat4::transform(Vec3 p, float out[4]) const {
    const float in[4] = {p.x, p.y, p.z, 1};
    for (int row = 0; row < 4; ++row) {
        out[row] = 0;
        for (int k = 0; k < 4; ++k) out[row] += at(row, k) * in[k];
    }
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    float v[4];
    transform(p, v);
    return {v[0], v[1], v[2]};
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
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
