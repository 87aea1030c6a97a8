// The Camera component: view and projection, screen points, and which camera draws.
#include <algorithm>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/live_set.h"

namespace platform {

std::vector<std::string_view> enumNames(CameraClearFlags) { return {"Skybox", "SolidColor"}; }

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Our eye space looks down +Z; GL's looks down -Z.
    return Mat4::scaling({1, 1, -1}) * Mat4::rotation(t.rotation().inverse()) * Mat4::translation(-t.position());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    const float nearZ = std::max(nearClipPlane, 1e-4f);
    const float farZ = std::max(farClipPlane, nearZ * 1.001f);
    const float fov = std::clamp(fieldOfView, 1.f, 179.f);
    return Mat4::perspective(fov, aspect > 0 ? aspect : 1.f, nearZ, farZ);
}

std::optional<Vec2> Camera::worldToScreenPoint(Vec3 world, Vec2 screen) const {
    const float aspect = screen.y > 0 ? screen.x / screen.y : 1.f;
    float clip[4];
    (projectionMatrix(aspect) * viewMatrix()).transform(world, clip);
    if (clip[3] <= 0) return std::nullopt;
    return Vec2{(clip[0] / clip[3] + 1) * 0.5f * screen.x, (clip[1] / clip[3] + 1) * 0.5f * screen.y};
}

void Camera::onEnable() { joinLiveSet(*this); }
void Camera::onDisable() { leaveLiveSet(*this); }
void Camera::onDestroy() { leaveLiveSet(*this); }

Camera* activeCamera(const Engine& engine) {
    // The live cameras are few: the highest depth among them, unless two share it, when the first
    // of them in scene order draws and only a walk of the scenes knows which that is.
    if (const auto* live = engine.service<LiveSet<Camera>>()) {
        Camera* best = nullptr;
        bool tie = false;
        for (const auto& slot : live->slots()) {
            if (!slot.member) continue;
            if (!best || slot.member->depth > best->depth) best = slot.member, tie = false;
            else if (slot.member->depth == best->depth) tie = true;
        }
        if (!tie) return best;
    }
    Camera* best = nullptr;
    for (Camera* c : engine.findObjectsOfType<Camera>())
        if (c->isActiveAndOn() && (!best || c->depth > best->depth)) best = c;
    return best;
}

void registerCameraTypes() { registerComponent<Camera>("Camera"); }

}  // namespace platform
