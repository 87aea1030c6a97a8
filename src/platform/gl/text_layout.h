#pragma once
// Laying a UI text out in its rectangle: UTF-8 decoding, line breaks at "\n", word wrap at the
// rectangle's width, the nine alignments. Pure CPU work on a FontSet and a GlyphAtlas.
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/font.h"
#include "platform/ui.h"

namespace platform::gl {

/// The code points of a UTF-8 string; a malformed sequence reads as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

struct GlyphQuad {
    Rect screen;  ///< pixels, y up
    Rect atlas;   ///< atlas pixels, row 0 at the top: min is the top-left corner
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    int lines = 0;
    /// A glyph did not fit the atlas: clear the atlas and lay the frame out again.
    bool atlasFull = false;
};

/// Lays `text` out at `pixels` em size in `box` (screen pixels). Words wider than the box overflow
/// on their own line; lines below the box overflow downwards, as the layout does not clip.
TextLayout layoutText(std::string_view text, int pixels, const Rect& box, TextAlignment alignment,
                      const FontSet& fonts, GlyphAtlas& atlas);

}  // namespace platform::gl
