#pragma once
// The UI pass: the lens dirt, then every shown Image and Text of the open scenes as textured quads
// over the 3D frame, in the order the pointer sees them (canvas sort order, then hierarchy order;
// later on top).
// One dynamic vertex buffer and one atlas texture: the whole UI is one draw call (two with lens dirt).
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/gl/font.h"
#include "platform/gl/program.h"
#include "platform/gl/sky_gradient.h"
#include "platform/ui.h"

namespace platform::gl {

/// One coloured quad of the UI: a plain rectangle (atlas = the white block) or a glyph.
struct UiQuad {
    Rect screen;  ///< pixels, y up
    Rect atlas;   ///< atlas pixels, min = top-left
    Color color;
};

/// Builds the frame's UI quads (CPU only). Texts that do not fit the atlas are laid out again after
/// clearing it once; if they still do not fit, the rest of the frame's text is skipped.
std::vector<UiQuad> buildUi(const Engine& engine, const FontSet& fonts, GlyphAtlas& atlas);

/// The smudges of the active camera's lens-dirt effect (none while it is off) on a screen of
/// `screen` pixels, drawn over the 3D view and under the UI.
void addLensDirt(const Engine& engine, Vec2 screen, std::vector<UiQuad>& out);

/// The colour an image is drawn in: its own, dimmed while its button is held or not interactable.
Color imageTint(const Image& image);

class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    [[nodiscard]] bool init();
    /// The frame's lens dirt and UI on a screen of `width` x `height` pixels (CPU only).
    std::vector<UiQuad> build(const Engine& engine, int width, int height);
    /// True when one opaque plain rectangle among `quads` covers the whole screen (a menu's
    /// backdrop): nothing under it is seen.
    bool coversScreen(const std::vector<UiQuad>& quads, int width, int height) const;
    /// Draws `under` (a background: a sky-only camera's gradient), then `quads` (from build) over
    /// the bound framebuffer, all in the UI's draw state. Returns the UI quads drawn.
    int draw(const std::vector<UiQuad>& quads, int width, int height, const std::vector<ShadedQuad>& under = {});

private:
    void uploadAtlas();

    Program program_;
    GLint uScreen_ = -1, uAtlas_ = -1;
    GLuint vao_ = 0, vbo_ = 0, texture_ = 0;
    GLuint smooth_ = 0;  ///< linear sampler for the lens dirt, made when first drawn
    size_t capacity_ = 0;  ///< vertices the buffer holds
    int textureSize_ = 0;  ///< side of the atlas texture; the atlas grows as texts need room
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<GlyphAtlas> atlas_;
};

}  // namespace platform::gl
