/*
 * Implements quaternion rotations and angle helpers that take and return degrees but compute in
 * radians. Euler angles are composed in one fixed order, and eulerAngles inverts exactly that
 * order, so the two must change together. Cosines are clamped or capped where rounding could push
 * them outside the domain of the inverse functions.
 */
#include "platform/math.h"

namespace platform {

float angle(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.sqrLength() * b.sqrLength());
    if (d < 1e-12f) return 0.f;
    // Rounding can put the cosine of parallel vectors slightly above 1, for which acos returns
    // NaN.
    return std::acos(std::clamp(dot(a, b) / d, -1.f, 1.f)) * kRad2Deg;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    // A quaternion holds half the angle: a 90 degree turn uses the sine and cosine of 45, about
    // 0.707 each.
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts on a vector first, so the order is z, then x, then y.
    return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return {};
    return {x / l, y / l, z / l, w / l};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    // A shorter form of q * v * conjugate(q), with two cross products; it holds only for a unit
    // quaternion.
    Vec3 t = cross(u, v) * 2.f;
    return v + t * q.w + cross(u, t);
}

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped and the result
    // stays within 0 to 180.
    float d = std::min(std::fabs(dot(a.normalized(), b.normalized())), 1.f);
    return 2.f * std::acos(d) * kRad2Deg;
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) nears zero and the division below loses precision, so a
    // straight blend is normalised instead.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() < 1e-12f) return {};
    Vec3 r = cross(up, f).normalized();
    if (r.sqrLength() < 1e-12f) {
        // forward parallel to up: pick any perpendicular right
        r = cross(std::fabs(f.y) < 0.99f ? Vec3::up() : Vec3::right(), f).normalized();
    }
    Vec3 u = cross(f, r);
    // rotation matrix columns r, u, f -> quaternion
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times the component it yields as 0.25 * s, so the choice keeps
    // that divisor away from zero. A 180 degree turn has trace -1, which would make s zero in the
    // first branch.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

namespace {
float wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // Adding 360 to a tiny negative such as -0.000001 rounds to exactly 360 in float, which must
    // become 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): q = Ry * Rx * Rz.
    Quat q = normalized();
    float sinX = 2.f * (q.w * q.x - q.y * q.z);
    sinX = std::clamp(sinX, -1.f, 1.f);
    float ex, ey, ez;
    // With pitch near 90 degrees either way, yaw and roll turn about the same line, so only their
    // combination can be recovered.
    if (std::fabs(sinX) > 0.9999f) {
        // gimbal lock: put all yaw into y, roll 0
        ex = std::asin(sinX);
        ey = std::atan2(-2.f * (q.x * q.z - q.w * q.y), 1.f - 2.f * (q.y * q.y + q.z * q.z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.f * (q.x * q.z + q.w * q.y), 1.f - 2.f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.f * (q.x * q.y + q.w * q.z), 1.f - 2.f * (q.x * q.x + q.z * q.z));
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

float deltaAngle(float a, float b) {
    // The result lies above -180 and up to 180: from 350 to 10, fmod gives -340 and the correction
    // gives 20.
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

}  // namespace platform
