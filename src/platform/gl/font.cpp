// Fonts through stb_truetype and the on-demand glyph atlas.
#include "platform/gl/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/render/icons.h"

namespace platform::gl {

struct FontSet::Font {
    std::vector<unsigned char> data;  ///< stb reads the file in place: kept for the font's life
    stbtt_fontinfo info{};
};

FontSet::FontSet() = default;
FontSet::~FontSet() = default;

bool FontSet::addFont(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        logWarning("Render", "font \"" + file.string() + "\" cannot be read");
        return false;
    }
    auto font = std::make_unique<Font>();
    const std::streamoff size = in.tellg();
    font->data.resize(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    if (font->data.empty() || !in.read(reinterpret_cast<char*>(font->data.data()), size)) {
        logWarning("Render", "font \"" + file.string() + "\" is empty or cannot be read");
        return false;
    }
    // A collection (.ttc) holds several faces; the first is the regular one.
    const int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
        logWarning("Render", "font \"" + file.string() + "\" is not a TrueType font");
        return false;
    }
    fonts_.push_back(std::move(font));
    return true;
}

std::unique_ptr<FontSet> FontSet::loadDefault() {
    auto set = std::make_unique<FontSet>();
    const std::filesystem::path primary = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::filesystem::path cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (!set->addFont(primary)) logError("Render", "no UI font: texts are not drawn (install fonts-dejavu-core)");
    if (std::filesystem::exists(cjk)) set->addFont(cjk);
    else log("Render", "no CJK font: Chinese texts show missing-glyph boxes (install fonts-wqy-microhei)");
    return set;
}

float FontSet::scale(const Font& f, float pixels) const { return stbtt_ScaleForMappingEmToPixels(&f.info, pixels); }

GlyphRef FontSet::find(char32_t codepoint) const {
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (int g = stbtt_FindGlyphIndex(&fonts_[i]->info, static_cast<int>(codepoint)); g != 0)
            return {static_cast<int>(i), g};
    return {fonts_.empty() ? -1 : 0, 0};
}

LineMetrics FontSet::lineMetrics(float pixels) const {
    if (fonts_.empty()) return {};
    const Font& f = *fonts_.front();
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    const float s = scale(f, pixels);
    return {ascent * s, -descent * s, gap * s};
}

float FontSet::advance(GlyphRef g, float pixels) const {
    if (g.font < 0) return 0;
    const Font& f = *fonts_[static_cast<size_t>(g.font)];
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, g.glyph, &adv, &lsb);
    return adv * scale(f, pixels);
}

float FontSet::kerning(GlyphRef a, GlyphRef b, float pixels) const {
    if (a.font < 0 || a.font != b.font) return 0;
    const Font& f = *fonts_[static_cast<size_t>(a.font)];
    return stbtt_GetGlyphKernAdvance(&f.info, a.glyph, b.glyph) * scale(f, pixels);
}

GlyphBox FontSet::box(GlyphRef g, float pixels) const {
    GlyphBox b;
    if (g.font < 0) return b;
    const Font& f = *fonts_[static_cast<size_t>(g.font)];
    const float s = scale(f, pixels);
    stbtt_GetGlyphBitmapBox(&f.info, g.glyph, s, s, &b.x0, &b.y0, &b.x1, &b.y1);
    return b;
}

void FontSet::rasterize(GlyphRef g, float pixels, uint8_t* dst, int stride) const {
    if (g.font < 0) return;
    const Font& f = *fonts_[static_cast<size_t>(g.font)];
    const float s = scale(f, pixels);
    GlyphBox b = box(g, pixels);
    stbtt_MakeGlyphBitmap(&f.info, dst, b.width(), b.height(), stride, s, s, g.glyph);
}

// ---------------------------------------------------------------------------------------------

namespace {
constexpr int kPadding = 1;    ///< empty pixels around each glyph so that filtering never bleeds
constexpr int kWhiteBlock = 3;  ///< the solid block's side at (0, 0); the soft spot follows
}  // namespace

GlyphAtlas::GlyphAtlas(int size) : size_(size), pixels_(static_cast<size_t>(size) * static_cast<size_t>(size)) { clear(); }

void GlyphAtlas::clear() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x) pixels_[static_cast<size_t>(y * size_ + x)] = 255;
    const float r = kSpotSize * 0.5f;
    for (int y = 0; y < kSpotSize; ++y)
        for (int x = 0; x < kSpotSize; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            const float a = d < 1 ? (1 - d) * (1 - d) : 0.f;
            pixels_[static_cast<size_t>(y * size_ + kSpotX + x)] = static_cast<uint8_t>(std::lround(a * 255));
        }
    entries_.clear();
    icons_.clear();
    shelfX_ = kSpotX + kSpotSize + kPadding;
    shelfY_ = 0;
    shelfHeight_ = kSpotSize;
    dirtyBegin_ = 0;
    dirtyEnd_ = size_;
}

void GlyphAtlas::markDirty(int y0, int y1) {
    if (dirtyBegin_ == dirtyEnd_) {
        dirtyBegin_ = y0;
        dirtyEnd_ = y1;
    } else {
        dirtyBegin_ = std::min(dirtyBegin_, y0);
        dirtyEnd_ = std::max(dirtyEnd_, y1);
    }
}

const GlyphAtlas::Entry* GlyphAtlas::get(const FontSet& fonts, GlyphRef g, int pixels) {
    const uint64_t key = (static_cast<uint64_t>(g.font + 1) << 48) | (static_cast<uint64_t>(pixels & 0xffff) << 32) |
                         static_cast<uint32_t>(g.glyph);
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second;

    Entry e;
    e.box = fonts.box(g, static_cast<float>(pixels));
    e.advance = fonts.advance(g, static_cast<float>(pixels));
    const int w = e.box.width(), h = e.box.height();
    if (w > 0 && h > 0) {
        if (!place(w, h, e.x, e.y)) return nullptr;
        fonts.rasterize(g, static_cast<float>(pixels), &pixels_[static_cast<size_t>(e.y * size_ + e.x)], size_);
        markDirty(e.y, e.y + h);
    }
    return &entries_.emplace(key, e).first->second;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + kPadding > size_ || h + kPadding > size_) return false;
    if (shelfX_ + w + kPadding > size_) {  // next shelf
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphAtlas::Entry* GlyphAtlas::icon(std::string_view name, int pixels) {
    std::string key = std::string(name) + "@" + std::to_string(pixels);
    if (auto it = icons_.find(key); it != icons_.end()) return &it->second;
    const std::optional<IconMask> mask = iconMask(name, pixels);
    if (!mask) return nullptr;
    Entry e;
    e.box = {0, 0, mask->size, mask->size};
    if (!place(mask->size, mask->size, e.x, e.y)) return nullptr;
    for (int row = 0; row < mask->size; ++row)
        std::copy_n(&mask->coverage[static_cast<size_t>(row * mask->size)], mask->size, &pixels_[static_cast<size_t>((e.y + row) * size_ + e.x)]);
    markDirty(e.y, e.y + mask->size);
    return &icons_.emplace(std::move(key), e).first->second;
}

}  // namespace platform::gl
