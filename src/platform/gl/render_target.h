#pragma once
// An offscreen framebuffer: colour (multisampled or not) and depth renderbuffers of one size.
// The 3D view is drawn into one at the quality preset's scale and sample count, then resolved into
// the screen's framebuffer; screenshots draw the whole frame into one.
#include <epoxy/gl.h>

namespace platform::gl {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)makes the buffers when the size or sample count changed. `samples` is clamped to what
    /// the driver offers; 0 is a plain buffer. False when the framebuffer is incomplete.
    [[nodiscard]] bool ensure(int width, int height, int samples);
    GLuint framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    /// Copies the colour into `target` (0: the default framebuffer) of `w` x `h`, resolving samples
    /// and scaling with linear filtering.
    void blitTo(GLuint target, int w, int h) const;

private:
    void release();
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = -1;
    int askedSamples_ = -1;
};

}  // namespace platform::gl
