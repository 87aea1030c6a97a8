// Screenshots: glReadPixels, rows flipped (GL's first row is the bottom one), stb_image_write.
#include "platform/sdl/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>

#include "platform/log.h"

namespace platform::sdl {

std::vector<uint8_t> readFramebufferRgb(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const auto w = static_cast<size_t>(width), h = static_cast<size_t>(height);
    std::vector<uint8_t> rgba(w * h * 4);
    // The buffer is sized for rows of exactly w * 4 bytes, without padding. The setting stays in
    // the GL context after this call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint framebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    // A framebuffer object has no back buffer and the window's own framebuffer has no colour
    // attachments, so the source depends on which is bound for reading.
    glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    // RGBA is the one format every GL and GLES context reads back.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> rgb(w * h * 3);
    for (size_t y = 0; y < h; ++y) {
        // With h = 3, output row 0 comes from GL row 2 and output row 2 from GL row 0. The copy
        // below takes three of every four bytes, leaving alpha out.
        const uint8_t* src = &rgba[(h - 1 - y) * w * 4];
        uint8_t* dst = &rgb[y * w * 3];
        for (size_t x = 0; x < w; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
    }
    return rgb;
}

bool writeFramebufferPng(const std::filesystem::path& png, int width, int height) {
    const std::vector<uint8_t> rgb = readFramebufferRgb(width, height);
    // Empty means that width or height was zero or negative.
    if (rgb.empty()) {
        logWarning("Window", "screenshot \"" + png.string() + "\": the window has no pixels");
        return false;
    }
    if (!stbi_write_png(png.c_str(), width, height, 3, rgb.data(), width * 3)) {
        logWarning("Window", "screenshot \"" + png.string() + "\" cannot be written");
        return false;
    }
    return true;
}

}  // namespace platform::sdl
