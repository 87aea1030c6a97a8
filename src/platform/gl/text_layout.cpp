// Text layout: lines, wrapping, alignment, glyph quads.
#include "platform/gl/text_layout.h"

#include <cmath>

namespace platform::gl {

// Each pass of the loop reads one sequence and appends one code point. The bytes E2 82 AC give 2,
// then 82, then 2C as payload bits, which join to U+20AC.
std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte's top bits tell how many bytes follow; -1 marks a stray continuation byte
        // or a lead byte of F8 and above.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1f) : extra == 2 ? (c & 0x0f) : (c & 0x07);
        // The length is checked before the continuation bytes are read, so a sequence cut off by
        // the end of the text is malformed, not read past.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < n;
        for (int k = 1; ok && k <= extra; ++k) {
            if ((s[i + static_cast<size_t>(k)] & 0xc0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))) ok = false;
        if (!ok) {
            out.push_back(0xfffd);
            // Only the lead byte is skipped, so E2 followed by "A" gives U+FFFD and then "A",
            // while a cut-off E2 82 gives U+FFFD twice.
            ++i;  // resynchronise on the next byte
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

struct Placed {
    GlyphRef ref;
    // Points at the atlas's entry, so the atlas must not be cleared between breaking the lines and
    // making their quads.
    const GlyphAtlas::Entry* entry = nullptr;
    float x = 0;  ///< pen position from the line start
};

struct Line {
    std::vector<Placed> glyphs;
    float width = 0;
};

// Relies on the enum listing the alignments row by row, three to a row: value 5 is column 2, row
// 1, the middle right.
int column(TextAlignment a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int row(TextAlignment a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

/// Breaks one paragraph into lines no wider than `maxWidth` where spaces allow.
void breakParagraph(const std::u32string& text, size_t begin, size_t end, float px, float maxWidth,
                    const FontSet& fonts, GlyphAtlas& atlas, std::vector<Line>& lines, bool& full) {
    Line line;
    float pen = 0;
    GlyphRef prev;
    // Just after the last space: the index in line.glyphs, the pen, and the line's width there.
    size_t breakAt = 0;
    float penAtBreak = 0;
    float widthAtBreak = 0;
    bool hasBreak = false;
    for (size_t i = begin; i < end; ++i) {
        const char32_t c = text[i] == U'\t' ? U' ' : text[i];
        GlyphRef g = fonts.find(c);
        const GlyphAtlas::Entry* e = atlas.get(fonts, g, static_cast<int>(px));
        if (!e) {
            // The lines gathered so far are incomplete; layoutText gives up as soon as it sees
            // this flag.
            full = true;
            return;
        }
        if (prev.font >= 0) pen += fonts.kerning(prev, g, px);
        const float next = pen + e->advance;
        // Spaces never start a wrap, so they may hang past the edge. Take a width of 100, letters
        // 20 wide and spaces 10: in "aaa bbb" the second b would end at 110, so the line is cut at
        // pen 70 with width 60, the first b moves to 0 and the pen falls from 90 to 20.
        if (!isSpace(c) && next > maxWidth && hasBreak) {
            // Move the word after the last space to a new line.
            Line rest;
            const float shift = penAtBreak;
            for (size_t k = breakAt; k < line.glyphs.size(); ++k) {
                Placed p = line.glyphs[k];
                p.x -= shift;
                rest.glyphs.push_back(p);
            }
            line.glyphs.resize(breakAt);
            line.width = widthAtBreak;
            lines.push_back(std::move(line));
            line = std::move(rest);
            pen -= shift;
            // The space stayed on the finished line, so the new one has nowhere to break until its
            // next space; a word wider than the box therefore runs on.
            hasBreak = false;
        }
        line.glyphs.push_back({g, e, pen});
        pen += e->advance;
        if (isSpace(c)) {
            breakAt = line.glyphs.size();
            penAtBreak = pen;
            hasBreak = true;
            // Trailing spaces do not count towards the width that alignment sees.
            widthAtBreak = line.width;
        } else {
            line.width = pen;
        }
        prev = g;
    }
    // Pushed even with no glyphs, so an empty paragraph still takes up a line.
    lines.push_back(std::move(line));
}

}  // namespace

TextLayout layoutText(std::string_view text, int pixels, const Rect& box, TextAlignment alignment,
                      const FontSet& fonts, GlyphAtlas& atlas) {
    TextLayout out;
    if (fonts.empty() || pixels <= 0) return out;
    const float px = static_cast<float>(pixels);
    const std::u32string cps = decodeUtf8(text);

    std::vector<Line> lines;
    size_t start = 0;
    // Runs one step past the end so that the last paragraph is laid out without a closing "\n".
    // Even an empty text gives one line, which keeps lines.size() - 1 below from wrapping around.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i] != U'\n') continue;
        breakParagraph(cps, start, i, px, box.width(), fonts, atlas, lines, out.atlasFull);
        if (out.atlasFull) return out;
        start = i + 1;
    }
    out.lines = static_cast<int>(lines.size());

    const LineMetrics m = fonts.lineMetrics(px);
    // One ascent, one descent and the steps between baselines: with 12, 4 and a line height of 18,
    // three lines take 12 + 4 + 36 = 52.
    const float blockHeight = m.ascent + m.descent + m.lineHeight() * static_cast<float>(lines.size() - 1);
    // Screen y points up, so the block hangs from the box's largest y and later lines have smaller
    // baselines.
    float top = box.max.y;
    if (row(alignment) == 1) top = box.center().y + blockHeight * 0.5f;
    else if (row(alignment) == 2) top = box.min.y + blockHeight;

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        // Whole pixels keep glyphs sharp.
        const float baseline = std::round(top - m.ascent - m.lineHeight() * static_cast<float>(l));
        float left = box.min.x;
        if (column(alignment) == 1) left = box.center().x - line.width * 0.5f;
        else if (column(alignment) == 2) left = box.max.x - line.width;
        left = std::round(left);
        for (const Placed& p : line.glyphs) {
            const GlyphBox& b = p.entry->box;
            // Glyphs without ink, such as spaces, need no quad; their advance is already in the
            // positions of those after them.
            if (b.width() <= 0 || b.height() <= 0) continue;
            const float x = left + std::round(p.x);
            GlyphQuad q;
            // The glyph box has y pointing down from the baseline, so its ends swap: with the
            // baseline at 100, y0 = -9 and y1 = 2 give a quad from 98 to 109.
            q.screen = {{x + static_cast<float>(b.x0), baseline - static_cast<float>(b.y1)},
                        {x + static_cast<float>(b.x1), baseline - static_cast<float>(b.y0)}};
            q.atlas = {{static_cast<float>(p.entry->x), static_cast<float>(p.entry->y)},
                       {static_cast<float>(p.entry->x + b.width()), static_cast<float>(p.entry->y + b.height())}};
            out.quads.push_back(q);
        }
    }
    return out;
}

}  // namespace platform::gl
