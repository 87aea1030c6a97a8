// The sun's shadow map.
#include "platform/gl/shadow_map.h"

#include <cmath>

namespace platform::gl {

// Both names stay zero until ensure() first runs, so a map that was never used makes no GL calls
// here.
ShadowMap::~ShadowMap() {
    if (depth_) glDeleteTextures(1, &depth_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

bool ShadowMap::ensure(int size) {
    // A call with the current size touches no GL state. After a failure size_ is 0, so the next
    // call rebuilds the texture instead of returning here.
    if (depth_ && size == size_) return true;
    if (depth_) glDeleteTextures(1, &depth_);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the outcome of the depth comparison, not the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are turned off for the
    // framebuffer to count as complete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The default framebuffer is left bound, whatever was bound before.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    size_ = ok ? size : 0;
    return ok;
}

void ShadowMap::place(const Camera& camera, Vec3 sun, float distance) {
    const Transform& t = camera.transform();
    // The middle of the stretch of ground the camera looks over.
    Vec3 forward = t.forward();
    forward.y = 0;
    // A camera looking straight down has no level direction left, so +Z stands in.
    forward = forward.length() > 1e-4f ? forward.normalized() : Vec3{0, 0, 1};
    const float radius = distance * 0.5f;
    // For a distance of 100 the radius is 50 and the centre lies 40 ahead, which leaves the box
    // reaching a little behind the camera.
    Vec3 centre = t.position() + forward * (radius * 0.8f);
    centre.y = 0;
    // Whole texels of the map, so the shadows do not crawl as the camera moves.
    const float texel = 2 * radius / static_cast<float>(std::max(1, size_));
    // The eye stands 200 back along the sun's direction, so the centre falls midway in the 1 to
    // 400 depth range. A nearly vertical sun would be parallel to the usual up vector, hence the
    // other one.
    const Mat4 view = Mat4::lookAt(centre - sun * 200.f, centre, std::fabs(sun.y) > 0.99f ? Vec3{0, 0, 1} : Vec3::up());
    Vec3 origin = view.transformPoint({0, 0, 0});
    // Only x and y are rounded, moving the view by at most half a texel; depth is kept.
    const Vec3 snapped{std::round(origin.x / texel) * texel, std::round(origin.y / texel) * texel, origin.z};
    const Mat4 snap = Mat4::translation(snapped - origin);
    viewProjection_ = Mat4::orthographic(-radius, radius, -radius, radius, 1.f, 400.f) * snap * view;
    volume_ = Frustum::fromMatrix(viewProjection_);
}

Mat4 ShadowMap::textureMatrix() const {
    // Clip space -1..1 to texture space 0..1.
    return Mat4::translation({0.5f, 0.5f, 0.5f}) * Mat4::scaling({0.5f, 0.5f, 0.5f}) * viewProjection_;
}

}  // namespace platform::gl
