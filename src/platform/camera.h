#pragma once
// Cameras: where the 3D scene is seen from. The renderer draws through the active camera with the
// highest depth (ties: the first in scene order); with none it clears to black and draws only the
// UI. The game's cameras sit on objects such as "Main Camera" and are moved by game code (the
// vehicle camera, the orbit camera) like any other object.
//
// A camera looks along its object's forward (+Z) with its up (+Y); the screen's x runs along its
// right (+X). Matrices map to OpenGL clip space (x, y, z in -1..1 after the divide, right-handed
// eye space looking down -Z), column-major as GL takes them.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace platform {

class Engine;

/// A 4x4 matrix, column-major: m[column * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t);
    static Mat4 rotation(Quat q);
    static Mat4 scaling(Vec3 s);
    /// Translation * rotation * scale: what an object's transform does to its local points.
    static Mat4 trs(Vec3 t, Quat q, Vec3 s);
    /// OpenGL perspective projection; `fovYDeg` is the full vertical angle.
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    /// OpenGL orthographic projection of the eye-space box [l, r] x [b, t] x [-n, -f].
    static Mat4 orthographic(float l, float r, float b, float t, float nearZ, float farZ);
    /// A GL view matrix (right-handed eye space looking down -Z) from `eye` towards `target`.
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
    /// The inverse of an invertible matrix (identity for a singular one).
    Mat4 inverse() const;

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    /// The point (w = 1) through the matrix, before any perspective divide.
    Vec3 transformPoint(Vec3 p) const;
    /// x, y, z, w of the point (w = 1) through the matrix.
    void transform(Vec3 p, float out[4]) const;
};

Mat4 operator*(const Mat4& a, const Mat4& b);

/// What a camera draws behind the scene.
enum class CameraClearFlags { Skybox, SolidColor };
std::vector<std::string_view> enumNames(CameraClearFlags);

class Camera : public Component {
public:
    float fieldOfView = 60.f;                         ///< degrees, full vertical angle
    float nearClipPlane = 0.3f;                       ///< metres
    float farClipPlane = 1000.f;                      ///< metres
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};  ///< the colour the frame is cleared to
    float depth = 0.f;                                ///< the active camera with the highest depth draws
    /// Skybox: the sky's gradient from the horizon up (and the fog takes its horizon colour);
    /// SolidColor: cleared to backgroundColor.
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;

    /// World to eye space (the inverse of the object's world pose, scale ignored, Z flipped for GL).
    Mat4 viewMatrix() const;
    /// Eye to clip space for a viewport of this width / height.
    Mat4 projectionMatrix(float aspect) const;
    /// Where a world point lands on a screen of `screen` pixels: x right and y up from the
    /// lower-left corner, in pixels. Empty when the point is behind the camera.
    std::optional<Vec2> worldToScreenPoint(Vec3 world, Vec2 screen) const;

    /// A live camera is in the engine's LiveSet<Camera>, which activeCamera() looks in.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(Reflect<Camera>& r) {
        r.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("depth", &Camera::depth)
            .field("clearFlags", &Camera::clearFlags);
    }
};

/// The camera the frame is drawn through: on, on an active object, highest depth, first in scene
/// order among equals. nullptr when there is none.
Camera* activeCamera(const Engine& engine);

/// Registers Camera with the reflection registry.
void registerCameraTypes();

}  // namespace platform
