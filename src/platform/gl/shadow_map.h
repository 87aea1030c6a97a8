#pragma once
// The sun's shadow map: a depth texture seen from the sun over a box around what the camera
// looks at, sampled with hardware comparison and a few taps of filtering.
#include <epoxy/gl.h>

#include "platform/camera.h"
#include "platform/gl/draw_list.h"

namespace platform::gl {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// (Re)makes the depth texture for `size` texels a side. False when the driver refuses it.
    [[nodiscard]] bool ensure(int size);
    /// Places the sun's view over the `distance` metres in front of the camera.
    void place(const Camera& camera, Vec3 sunDirection, float distance);
    /// World to the sun's clip space (what the depth pass draws with).
    const Mat4& lightViewProjection() const { return viewProjection_; }
    /// World to shadow-map texture space (0..1 in x, y and depth), for the lit pass.
    Mat4 textureMatrix() const;
    const Frustum& volume() const { return volume_; }
    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return depth_; }
    int size() const { return size_; }

private:
    GLuint fbo_ = 0, depth_ = 0;
    int size_ = 0;
    Mat4 viewProjection_;
    Frustum volume_;
};

}  // namespace platform::gl
