#pragma once
// Fonts for the UI: TrueType files read with stb_truetype, a fallback chain (Latin and Cyrillic
// from the primary font, CJK from the next one that has the glyph), and a glyph atlas filled on
// demand at the exact pixel sizes the texts use, so small and large texts are both crisp.
// Font files are mapped, not read, and a fallback font is opened only when a text first needs a
// character the fonts before it lack; the atlas starts small and grows as texts need room.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::gl {

/// A glyph of one font of a FontSet.
struct GlyphRef {
    int font = -1;  ///< index in the FontSet, -1 when no font has the character
    int glyph = 0;  ///< glyph index in that font
};

struct LineMetrics {
    float ascent = 0;   ///< pixels above the baseline
    float descent = 0;  ///< pixels below the baseline (positive)
    float lineGap = 0;  ///< pixels between one line's descent and the next one's ascent
    float lineHeight() const { return ascent + descent + lineGap; }
};

/// Glyph box relative to the pen on the baseline, in pixels, y down (stb's convention).
struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

/// The fonts texts are drawn with, in fallback order. Sizes are em sizes in pixels.
class FontSet {
public:
    FontSet();
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// Adds the first font of a .ttf or .ttc file. Logs and returns false when it cannot be read.
    bool addFont(const std::filesystem::path& file);
    /// Adds a font to the end of the chain that is opened only when find() first looks past the
    /// fonts before it (a character they lack). One that then cannot be read is logged and left out.
    void addFallbackFont(const std::filesystem::path& file);
    /// The game's fonts: DejaVu Sans, then WenQuanYi Micro Hei where installed (opened when a text
    /// first needs it). Logs what is missing.
    static std::unique_ptr<FontSet> loadDefault();

    bool empty() const { return fonts_.empty() && waiting_.empty(); }
    /// Fonts in the chain, those not opened yet too.
    size_t size() const { return fonts_.size() + waiting_.size(); }
    /// Fonts opened so far.
    size_t opened() const { return fonts_.size(); }
    /// The first font with a glyph for `codepoint` (opening fallbacks as they are needed); the
    /// primary font's missing-glyph box when none has one; font -1 when the set is empty.
    GlyphRef find(char32_t codepoint) const;
    /// Line metrics of the primary font.
    LineMetrics lineMetrics(float pixels) const;
    float advance(GlyphRef g, float pixels) const;
    /// Kerning between two glyphs of the same font (0 across fonts).
    float kerning(GlyphRef a, GlyphRef b, float pixels) const;
    GlyphBox box(GlyphRef g, float pixels) const;
    /// Draws the glyph's coverage (0..255) into `dst` (box(g).width() x height(), `stride` bytes a row).
    void rasterize(GlyphRef g, float pixels, uint8_t* dst, int stride) const;

private:
    struct Font;
    float scale(const Font& f, float pixels) const;
    /// Opens the next waiting fallback; false when none is left.
    bool openNext() const;
    // Opening a fallback on demand changes the chain from const lookups; indices of fonts already
    // opened never change, so GlyphRefs stay valid.
    mutable std::vector<std::unique_ptr<Font>> fonts_;
    mutable std::vector<std::filesystem::path> waiting_;
};

/// One-channel coverage atlas with a shelf packer. A white block at (0, 0) serves solid quads and a
/// soft round spot beside it the lens-dirt smudges.
class GlyphAtlas {
public:
    struct Entry {
        GlyphBox box;       ///< as FontSet::box
        int x = 0, y = 0;   ///< top-left of the glyph's pixels in the atlas (row 0 at the top)
        float advance = 0;  ///< pixels
    };

    /// An atlas of at most `maxSize` pixels a side; it starts at 512 (or `maxSize` when smaller)
    /// and doubles whenever a glyph or icon finds no room, keeping what it holds where it is.
    explicit GlyphAtlas(int maxSize = 2048);

    /// The glyph at this pixel size, rasterized on first use. nullptr when the atlas is full at its
    /// largest (clear() and lay the frame out again).
    const Entry* get(const FontSet& fonts, GlyphRef g, int pixels);
    /// The HUD icon of that name (platform/render/icons.h) as a `pixels` square, painted on first
    /// use. nullptr when the atlas is full (clear() and lay the frame out again) or no icon has
    /// the name.
    const Entry* icon(std::string_view name, int pixels);
    /// Forgets every glyph and icon (keeps the white block).
    void clear();

    /// The side now, in pixels.
    int size() const { return size_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Centre of the white block, in atlas pixels.
    float whiteX() const { return 1.5f; }
    float whiteY() const { return 1.5f; }
    /// The soft spot (opaque centre fading to nothing at the edge), in atlas pixels, min = top-left.
    static constexpr int kSpotX = 4, kSpotSize = 32;
    /// Rows changed since the last markClean(): [dirtyBegin, dirtyEnd), empty when equal.
    int dirtyBegin() const { return dirtyBegin_; }
    int dirtyEnd() const { return dirtyEnd_; }
    void markClean() { dirtyBegin_ = dirtyEnd_ = 0; }
    /// Rows from the top that hold anything (the white block, the spot, the shelves); every row
    /// below is zero and is never drawn from.
    int usedRows() const { return std::min(size_, shelfY_ + shelfHeight_ + 1); }
    size_t glyphCount() const { return entries_.size(); }

private:
    void markDirty(int y0, int y1);
    /// Doubles the side (up to the largest), the pixels kept in place; false when at the largest.
    bool grow();

    int size_;
    int maxSize_;
    std::vector<uint8_t> pixels_;
    /// A free place for a w x h block on the shelves; false when the atlas is full.
    bool place(int w, int h, int& x, int& y);

    std::unordered_map<uint64_t, Entry> entries_;
    std::unordered_map<std::string, Entry> icons_;  ///< by name and size ("gold@40")
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    int dirtyBegin_ = 0, dirtyEnd_ = 0;
};

}  // namespace platform::gl
