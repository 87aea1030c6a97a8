// Fonts through stb_truetype and the on-demand glyph atlas.
#include "platform/gl/font.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/render/icons.h"

namespace platform::gl {

namespace {

/// A font file mapped into memory read-only: its pages are the file's, loaded as glyphs are
/// looked up and shared with every other program that maps it (a 5 MB CJK collection costs only
/// what is touched).
class MappedFile {
public:
    MappedFile() = default;
    // Two copies would unmap the same pages twice.
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() {
        if (data_) munmap(data_, size_);
    }
    /// Empty string, or what failed.
    std::string map(const std::filesystem::path& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return "cannot be read";
        struct stat st {};
        std::string error;
        // An empty file is turned away here because mmap refuses a length of zero.
        if (fstat(fd, &st) != 0 || st.st_size <= 0) error = "is empty or cannot be read";
        else if (void* at = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0); at == MAP_FAILED)
            error = "cannot be mapped";
        else {
            // Set only once the mapping succeeded, so the destructor never unmaps a failed one.
            // The mapping outlives the descriptor, which is closed on every path after opening.
            // Call map() once per object, since a second call would overwrite the address of the
            // first mapping.
            data_ = at;
            size_ = static_cast<size_t>(st.st_size);
        }
        ::close(fd);
        return error;
    }
    const unsigned char* bytes() const { return static_cast<const unsigned char*>(data_); }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace

struct FontSet::Font {
    MappedFile file;  ///< stb reads the font in place: kept for the font's life
    stbtt_fontinfo info{};
};

// Constructor and destructor are defined here, where Font is complete, because the unique_ptrs in
// fonts_ need its full type to delete it.
FontSet::FontSet() = default;
FontSet::~FontSet() = default;

bool FontSet::addFont(const std::filesystem::path& file) {
    auto font = std::make_unique<Font>();
    if (std::string error = font->file.map(file); !error.empty()) {
        logWarning("Render", "font \"" + file.string() + "\" " + error);
        return false;
    }
    // A collection (.ttc) holds several faces; the first is the regular one.
    const int offset = stbtt_GetFontOffsetForIndex(font->file.bytes(), 0);
    // stb reports a negative offset for data it does not recognise as a font. Returning here
    // destroys the Font and with it the mapping.
    if (offset < 0 || !stbtt_InitFont(&font->info, font->file.bytes(), offset)) {
        logWarning("Render", "font \"" + file.string() + "\" is not a TrueType font");
        return false;
    }
    // The position in fonts_ is what GlyphRef::font stores, so fonts are only appended; inserting
    // or removing one would make existing references point at another font.
    fonts_.push_back(std::move(font));
    return true;
}

// Only the path is queued; find() has it opened when the fonts before it lack a character.
void FontSet::addFallbackFont(const std::filesystem::path& file) { waiting_.push_back(file); }

bool FontSet::openNext() const {
    while (!waiting_.empty()) {
        const std::filesystem::path file = waiting_.front();
        // Taken off the queue before it is tried, so a file that cannot be opened is reported once
        // and not tried again at each missing character.
        waiting_.erase(waiting_.begin());
        if (const_cast<FontSet*>(this)->addFont(file)) {
            log("Render", "font \"" + file.string() + "\" opened for a character the fonts before it lack");
            return true;
        }
    }
    return false;
}

std::unique_ptr<FontSet> FontSet::loadDefault() {
    auto set = std::make_unique<FontSet>();
    const std::filesystem::path primary = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::filesystem::path cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // A missing primary font is not fatal: the set is still returned, and a fallback that opens
    // later becomes font 0.
    if (!set->addFont(primary)) logError("Render", "no UI font: texts are not drawn (install fonts-dejavu-core)");
    if (std::filesystem::exists(cjk)) set->addFallbackFont(cjk);
    else log("Render", "no CJK font: Chinese texts show missing-glyph boxes (install fonts-wqy-microhei)");
    return set;
}

// `pixels` is the size of the em square, not the height from ascent to descent.
float FontSet::scale(const Font& f, float pixels) const { return stbtt_ScaleForMappingEmToPixels(&f.info, pixels); }

GlyphRef FontSet::find(char32_t codepoint) const {
    // Kept outside the loop so that, after openNext() adds a font, the search goes on with that
    // one and does not repeat those already asked. Glyph index 0 means the font lacks the
    // character.
    size_t i = 0;
    do {
        for (; i < fonts_.size(); ++i)
            if (int g = stbtt_FindGlyphIndex(&fonts_[i]->info, static_cast<int>(codepoint)); g != 0)
                return {static_cast<int>(i), g};
    } while (openNext());
    // Nothing has the character: glyph 0 of the first font, its missing-glyph shape, or font -1
    // when there is no font. The measuring and drawing methods check for that negative index
    // before using fonts_.
    return {fonts_.empty() ? -1 : 0, 0};
}

LineMetrics FontSet::lineMetrics(float pixels) const {
    if (fonts_.empty()) return {};
    // Only the first font counts, so a line keeps its height when a fallback supplies some of its
    // characters.
    const Font& f = *fonts_.front();
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    const float s = scale(f, pixels);
    // The font gives descent as a negative number below the baseline; it is returned positive. At
    // a scale of 0.01, -200 becomes 2 pixels.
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
    // Glyph numbers mean something only within their own font, so a pair from two fonts has no
    // kerning.
    if (a.font < 0 || a.font != b.font) return 0;
    const Font& f = *fonts_[static_cast<size_t>(a.font)];
    return stbtt_GetGlyphKernAdvance(&f.info, a.glyph, b.glyph) * scale(f, pixels);
}

GlyphBox FontSet::box(GlyphRef g, float pixels) const {
    GlyphBox b;
    if (g.font < 0) return b;
    const Font& f = *fonts_[static_cast<size_t>(g.font)];
    const float s = scale(f, pixels);
    // The box is relative to the pen position on the baseline with y growing downwards, so y0 is
    // negative for a glyph that rises above it.
    stbtt_GetGlyphBitmapBox(&f.info, g.glyph, s, s, &b.x0, &b.y0, &b.x1, &b.y1);
    return b;
}

void FontSet::rasterize(GlyphRef g, float pixels, uint8_t* dst, int stride) const {
    if (g.font < 0) return;
    const Font& f = *fonts_[static_cast<size_t>(g.font)];
    const float s = scale(f, pixels);
    // The same scale as in box() gives the same width and height, so the bitmap fills exactly the
    // area GlyphAtlas::get() reserved from that box.
    GlyphBox b = box(g, pixels);
    stbtt_MakeGlyphBitmap(&f.info, dst, b.width(), b.height(), stride, s, s, g.glyph);
}

// ---------------------------------------------------------------------------------------------

namespace {
constexpr int kPadding = 1;    ///< empty pixels around each glyph so that filtering never bleeds
constexpr int kWhiteBlock = 3;  ///< the solid block's side at (0, 0); the soft spot follows
}  // namespace

namespace {
constexpr int kFirstAtlasSize = 512;  ///< the menus' texts in one language fit; CJK or many sizes grow it
}  // namespace

GlyphAtlas::GlyphAtlas(int maxSize)
    : size_(std::min(maxSize, kFirstAtlasSize)), maxSize_(maxSize), pixels_(static_cast<size_t>(size_) * static_cast<size_t>(size_)) {
    clear();
}

bool GlyphAtlas::grow() {
    if (size_ >= maxSize_) return false;
    // Doubles up to the limit: with a maximum of 2048 the side goes 512, 1024, 2048.
    const int next = std::min(size_ * 2, maxSize_);
    std::vector<uint8_t> bigger(static_cast<size_t>(next) * static_cast<size_t>(next), 0);
    // Copied row by row because the row length changes. Each glyph keeps its pixel position, so
    // entries stay valid, but coordinates divided by the old size do not.
    for (int row = 0; row < size_; ++row)
        std::copy_n(&pixels_[static_cast<size_t>(row) * static_cast<size_t>(size_)], size_, &bigger[static_cast<size_t>(row) * static_cast<size_t>(next)]);
    pixels_ = std::move(bigger);
    size_ = next;
    markDirty(0, size_);
    return true;
}

void GlyphAtlas::clear() {
    // Rows below the shelves were never written: they are still zero (and need no upload).
    std::fill_n(pixels_.begin(), static_cast<size_t>(usedRows()) * static_cast<size_t>(size_), uint8_t{0});
    for (int y = 0; y < kWhiteBlock; ++y)
        for (int x = 0; x < kWhiteBlock; ++x) pixels_[static_cast<size_t>(y * size_ + x)] = 255;
    const float r = kSpotSize * 0.5f;
    for (int y = 0; y < kSpotSize; ++y)
        for (int x = 0; x < kSpotSize; ++x) {
            // Distance from the spot's centre to the pixel's centre, as a fraction of the radius.
            // Coverage falls off as (1 - d) squared: halfway out it is 0.25, stored as 64.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            const float a = d < 1 ? (1 - d) * (1 - d) : 0.f;
            pixels_[static_cast<size_t>(y * size_ + kSpotX + x)] = static_cast<uint8_t>(std::lround(a * 255));
        }
    // Entry pointers handed out by get() and icon() end here; callers must ask again after a
    // clear.
    entries_.clear();
    icons_.clear();
    // The first shelf starts right of the solid block and the spot and is as high as the spot, so
    // the next shelf begins below both.
    shelfX_ = kSpotX + kSpotSize + kPadding;
    shelfY_ = 0;
    shelfHeight_ = kSpotSize;
    dirtyBegin_ = 0;
    dirtyEnd_ = size_;
}

void GlyphAtlas::markDirty(int y0, int y1) {
    // Equal ends mean nothing is dirty. Otherwise one range covers all changes, with its end
    // exclusive: 10 to 20 and 40 to 50 become 10 to 50.
    if (dirtyBegin_ == dirtyEnd_) {
        dirtyBegin_ = y0;
        dirtyEnd_ = y1;
    } else {
        dirtyBegin_ = std::min(dirtyBegin_, y0);
        dirtyEnd_ = std::max(dirtyEnd_, y1);
    }
}

const GlyphAtlas::Entry* GlyphAtlas::get(const FontSet& fonts, GlyphRef g, int pixels) {
    // Font, size and glyph are packed into separate bits, and the + 1 makes font -1 come out as 0.
    // Glyph 5 of font 0 at 16 pixels is 1 << 48 | 16 << 32 | 5.
    const uint64_t key = (static_cast<uint64_t>(g.font + 1) << 48) | (static_cast<uint64_t>(pixels & 0xffff) << 32) |
                         static_cast<uint32_t>(g.glyph);
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second;

    Entry e;
    e.box = fonts.box(g, static_cast<float>(pixels));
    e.advance = fonts.advance(g, static_cast<float>(pixels));
    const int w = e.box.width(), h = e.box.height();
    // A glyph without pixels, such as a space, takes no room but is still stored for its advance.
    if (w > 0 && h > 0) {
        // place() may grow the atlas and so change size_ and pixels_, which is why the target
        // address is worked out only after it. When there is no room nothing is stored, so the
        // glyph can be asked for again after clear().
        if (!place(w, h, e.x, e.y)) return nullptr;
        fonts.rasterize(g, static_cast<float>(pixels), &pixels_[static_cast<size_t>(e.y * size_ + e.x)], size_);
        markDirty(e.y, e.y + h);
    }
    return &entries_.emplace(key, e).first->second;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    // First makes sure an empty atlas could hold the rectangle with its padding; after that,
    // moving to a fresh shelf is enough to fit its width.
    while (w + kPadding > size_ || h + kPadding > size_)
        if (!grow()) return false;
    // At size 512 with shelfX_ at 505, a glyph 10 wide needs 516 and goes to the next shelf.
    if (shelfX_ + w + kPadding > size_) {  // next shelf
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + kPadding > size_)
        if (!grow()) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    // The tallest glyph sets where the next shelf starts, so shelves never overlap.
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphAtlas::Entry* GlyphAtlas::icon(std::string_view name, int pixels) {
    // The size is part of the key, as each size has its own mask: "star@24" and "star@32" are two
    // entries.
    std::string key = std::string(name) + "@" + std::to_string(pixels);
    if (auto it = icons_.find(key); it != icons_.end()) return &it->second;
    const std::optional<IconMask> mask = iconMask(name, pixels);
    // An unknown icon and a full atlas both give nullptr, and neither is remembered.
    if (!mask) return nullptr;
    Entry e;
    e.box = {0, 0, mask->size, mask->size};
    if (!place(mask->size, mask->size, e.x, e.y)) return nullptr;
    // The mask's rows are packed tightly while the atlas's are size_ apart, so each row is copied
    // on its own.
    for (int row = 0; row < mask->size; ++row)
        std::copy_n(&mask->coverage[static_cast<size_t>(row * mask->size)], mask->size, &pixels_[static_cast<size_t>((e.y + row) * size_ + e.x)]);
    markDirty(e.y, e.y + mask->size);
    return &icons_.emplace(std::move(key), e).first->second;
}

}  // namespace platform::gl
