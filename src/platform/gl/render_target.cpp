// Offscreen framebuffers.
#include "platform/gl/render_target.h"

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace platform::gl {

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::release() {
    // Each name is tested first, so a target that never had buffers makes no GL call when
    // destroyed.
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    fbo_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
    samples_ = askedSamples_ = -1;
}

// Leaves framebuffer 0 bound after making buffers, but the binding untouched when the old ones
// fit, so callers bind the one they want afterwards.
bool RenderTarget::ensure(int width, int height, int samples) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Compares the count asked for, not the one applied: if 16 were asked and the driver offers 8,
    // comparing with 8 would remake the buffers on every call.
    if (fbo_ && width == width_ && height == height_ && samples == askedSamples_) return true;
    release();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int applied = std::clamp(samples, 0, static_cast<int>(most));
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    // Colour and depth get the same sample count, without which the framebuffer is incomplete; a
    // count of 0 gives plain storage.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, applied, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, applied, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logError("Render", "offscreen framebuffer " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                               std::to_string(applied) + " samples is incomplete (" + std::to_string(status) + ")");
        // Back to the empty state, so the next call tries again.
        release();
        return false;
    }
    width_ = width;
    height_ = height;
    samples_ = applied;
    askedSamples_ = samples;
    return true;
}

void RenderTarget::blitTo(GLuint target, int w, int h) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // GL resolves samples only between rectangles of equal size, so a multisampled target must be
    // given its own width and height. Linear filtering is left for plain buffers that are scaled,
    // such as 960 x 540 onto 1920 x 1080.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, samples_ > 0 || (w == width_ && h == height_) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace platform::gl
