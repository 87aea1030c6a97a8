/*
 * Turns UTF-8 bytes into code points, lays text out as quads inside a box, and packs glyph
 * pictures into one growing atlas. A character goes through the fonts to a glyph reference, the
 * atlas stores that glyph's coverage, and a laid-out quad pairs a screen rectangle with the atlas
 * rectangle it samples. Screen y grows upwards, so the top of a box is its max.y and later lines
 * have smaller y. Tests count atlas bytes above 128 as ink, which shows that a rectangle really
 * lies over a drawn glyph. Tests that need glyphs skip themselves when no font is found.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gl/text_layout.h"
#include "support/ink_box.h"

using namespace platform;
using namespace platform::gl;

namespace {

struct Utf8Case {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, DecodesAndReplacesMalformedBytes) { EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().expected); }

// A malformed sequence gives one U+FFFD for each of its bytes, not one for the whole: a three-byte
// character cut after two bytes gives two, and the three bytes of a surrogate give three. A valid
// pair joins its payload bits: C5 9F holds 00101 and 011111, which make 0x15F.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8,
                         ::testing::Values(Utf8Case{"ascii", "Hi", U"Hi"}, Utf8Case{"turkish", "\xC5\x9F\xC4\xB0", U"\u015F\u0130"},
                                           Utf8Case{"chinese", "\xE4\xB8\xAD", U"\u4E2D"},
                                           Utf8Case{"four_bytes", "\xF0\x9F\x9A\x8C", U"\U0001F68C"},
                                           Utf8Case{"truncated", "a\xE4\xB8", U"a\uFFFD\uFFFD"},
                                           Utf8Case{"stray_continuation", "a\x80z", U"a\uFFFDz"},
                                           Utf8Case{"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
                                           Utf8Case{"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}),
                         [](const auto& info) { return std::string(info.param.name); });

class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        fonts = FontSet::loadDefault();
        // A skip in SetUp keeps the test body from running, so the tests below can use the fonts
        // without asking again.
        if (fonts->empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    static Rect inkBox(const TextLayout& l) { return testsupport::inkBox(l); }
    std::unique_ptr<FontSet> fonts;
    GlyphAtlas atlas;
};

TEST_F(Layout, AlignsInAllNinePlaces) {
    const Rect box{{100, 100}, {500, 300}};
    const int px = 20;
    const LineMetrics m = fonts->lineMetrics(px);
    // The alignments run row by row from the upper left, so a % 3 is the column and a / 3 the row:
    // 5 is column 2, row 1, the right edge at middle height.
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(std::string(enumNames(TextAlignment{})[static_cast<size_t>(a)]));
        TextLayout l = layoutText("Hello", px, box, static_cast<TextAlignment>(a), *fonts, atlas);
        ASSERT_EQ(l.quads.size(), 5u);
        ASSERT_EQ(l.lines, 1);
        Rect ink = inkBox(l);
        switch (a % 3) {
            case 0: EXPECT_NEAR(ink.min.x, box.min.x, 3); break;
            case 1: EXPECT_NEAR(ink.center().x, box.center().x, 3); break;
            case 2: EXPECT_NEAR(ink.max.x, box.max.x, 3); break;
        }
        // "Hello" has no descender: its ink sits between the baseline and the ascent.
        switch (a / 3) {
            // The baseline lies one ascent under the box's top and the ink rises from it, so the
            // gap above the ink is the ascent less the ink's height.
            case 0: EXPECT_NEAR(ink.max.y, box.max.y - (m.ascent - ink.height()), 3); break;
            // The line, ascent plus descent high, is centred and its baseline lies one descent
            // above its bottom. With 18 and 6 in this box, the bottom is at 200 - 12 = 188 and the
            // baseline at 194.
            case 1: EXPECT_NEAR(ink.min.y, box.center().y - (m.ascent + m.descent) / 2 + m.descent, 3); break;
            case 2: EXPECT_NEAR(ink.min.y, box.min.y + m.descent, 3); break;
        }
    }
}

TEST_F(Layout, BreaksAtNewlinesAndWrapsWordsAtTheBoxWidth) {
    const int px = 20;
    // Box widths are counted in advances of this letter, so the breaks fall at the same places
    // whatever the font's real measures are.
    const float m = fonts->advance(fonts->find('m'), px);
    const float lineHeight = fonts->lineMetrics(px).lineHeight();
    // The box ends just after a space (the next word's first letter breaks) or inside a word.
    for (float width : {4.2f * m, 5.5f * m}) {
        SCOPED_TRACE("width " + std::to_string(width / m) + " m");
        // Centring shows whether the space at a break counts: the last line has none, so counting
        // it would put the first two lines at another x.
        for (TextAlignment a : {TextAlignment::UpperLeft, TextAlignment::UpperCenter}) {
            TextLayout wrapped = layoutText("mmm mmm mmm", px, Rect{{0, 0}, {width, 100}}, a, *fonts, atlas);
            ASSERT_EQ(wrapped.lines, 3);
            ASSERT_EQ(wrapped.quads.size(), 9u) << "spaces draw nothing";
            // Every line is the same word: each starts where the first does, a line height lower.
            for (size_t line = 1; line < 3; ++line) {
                // Spaces have no quads, so three quads make a line and quads 3 and 6 begin the
                // second and third.
                EXPECT_NEAR(wrapped.quads[line * 3].screen.min.x, wrapped.quads[0].screen.min.x, 0.5f);
                EXPECT_NEAR(wrapped.quads[0].screen.min.y - wrapped.quads[line * 3].screen.min.y,
                            lineHeight * static_cast<float>(line), 1.f);
            }
        }
    }

    TextLayout lines = layoutText("ab\ncd", px, Rect{{0, 0}, {500, 100}}, TextAlignment::UpperLeft, *fonts, atlas);
    EXPECT_EQ(lines.lines, 2);
    TextLayout word = layoutText("Otobüsdurağı", px, Rect{{0, 0}, {10, 100}}, TextAlignment::UpperLeft, *fonts, atlas);
    EXPECT_EQ(word.lines, 1) << "a word wider than the box overflows instead of breaking";
    TextLayout empty = layoutText("", px, Rect{{0, 0}, {10, 100}}, TextAlignment::UpperLeft, *fonts, atlas);
    EXPECT_TRUE(empty.quads.empty());
}

TEST_F(Layout, QuadsPointAtTheirGlyphsInkInTheAtlas) {
    TextLayout l = layoutText("Aşg", 32, Rect{{0, 0}, {400, 100}}, TextAlignment::UpperLeft, *fonts, atlas);
    ASSERT_EQ(l.quads.size(), 3u);
    for (const auto& q : l.quads) {
        // Equal sizes mean one atlas pixel to a screen pixel: the glyph is drawn at its stored
        // size, without scaling.
        EXPECT_EQ(q.atlas.width(), q.screen.width());
        EXPECT_EQ(q.atlas.height(), q.screen.height());
        int ink = 0;
        for (int y = static_cast<int>(q.atlas.min.y); y < static_cast<int>(q.atlas.max.y); ++y)
            for (int x = static_cast<int>(q.atlas.min.x); x < static_cast<int>(q.atlas.max.x); ++x)
                ink += atlas.pixels()[static_cast<size_t>(y * atlas.size() + x)] > 128;
        EXPECT_GT(ink, 10);
    }
    EXPECT_LT(l.quads[2].screen.min.y, l.quads[0].screen.min.y) << "g hangs below the baseline";
}

TEST_F(Layout, ChineseComesFromTheFallbackFont) {
    if (fonts->size() < 2) GTEST_SKIP() << "WenQuanYi Micro Hei is not installed";
    EXPECT_EQ(fonts->find('A').font, 0);
    EXPECT_EQ(fonts->find(U'\u015F').font, 0);
    // This must be asked before the Chinese character is looked up, since that lookup opens the
    // second font.
    EXPECT_EQ(fonts->opened(), 1u) << "the CJK font waits until a character needs it";
    GlyphRef zhong = fonts->find(U'\u4E2D');
    EXPECT_EQ(fonts->opened(), 2u);
    EXPECT_EQ(zhong.font, 1);
    // Glyph 0 is a font's picture for a missing character, so another index shows the fallback
    // really has this one.
    EXPECT_NE(zhong.glyph, 0);
    TextLayout l = layoutText("\xE4\xB8\xAD\xE6\x96\x87", 24, Rect{{0, 0}, {400, 100}}, TextAlignment::UpperLeft, *fonts, atlas);
    EXPECT_EQ(l.quads.size(), 2u);
}

TEST(GlyphAtlas, GrowsAsGlyphsNeedRoomKeepingWhatItHolds) {
    auto fonts = FontSet::loadDefault();
    if (fonts->empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    GlyphAtlas atlas;
    EXPECT_EQ(atlas.size(), 512);
    // Copied, not kept as a pointer, so the position compared at the end is the one from before
    // the atlas grew.
    const GlyphAtlas::Entry first = *atlas.get(*fonts, fonts->find('W'), 100);
    // Reads the atlas size at each call, because the length of a pixel row changes when the atlas
    // grows.
    auto inkAt = [&](const GlyphAtlas::Entry& e) {
        int ink = 0;
        for (int y = e.y; y < e.y + e.box.height(); ++y)
            for (int x = e.x; x < e.x + e.box.width(); ++x) ink += atlas.pixels()[static_cast<size_t>(y * atlas.size() + x)] > 128;
        return ink;
    };
    const int ink = inkAt(first);
    ASSERT_GT(ink, 100);
    // Forgets the changes made so far, so the dirty rows checked at the end come from what
    // follows.
    atlas.markClean();
    int stored = 0;
    for (char32_t c = U'A'; c <= U'Z'; ++c)
        for (int px : {90, 100, 110})
            stored += atlas.get(*fonts, fonts->find(c), px) != nullptr;
    EXPECT_EQ(stored, 78) << "78 large glyphs do not fit 512 x 512: it grew instead of filling up";
    EXPECT_GT(atlas.size(), 512);
    EXPECT_LE(atlas.size(), 2048);
    const GlyphAtlas::Entry* again = atlas.get(*fonts, fonts->find('W'), 100);
    EXPECT_EQ(again->x, first.x);
    EXPECT_EQ(again->y, first.y);
    EXPECT_EQ(inkAt(*again), ink) << "glyphs stay where they were";
    // Growing changes the row length, so even glyphs that keep their x and y move within the pixel
    // array, and the rows from 0 to the new size count as changed.
    EXPECT_EQ(atlas.dirtyBegin(), 0);
    EXPECT_EQ(atlas.dirtyEnd(), atlas.size()) << "the whole picture to upload again";
}

TEST(GlyphAtlas, SaysWhenFullAndStartsAfreshOnClear) {
    auto fonts = FontSet::loadDefault();
    if (fonts->empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    GlyphAtlas atlas(64);
    int stored = 0;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        // Stops at the first glyph refused. As fewer than 26 are stored, Z is not among them,
        // which the check for a null Z below relies on.
        if (!atlas.get(*fonts, fonts->find(c), 30)) break;
        ++stored;
    }
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 26) << "26 glyphs of 30 px cannot fit 64 x 64";
    EXPECT_EQ(atlas.get(*fonts, fonts->find('Z'), 30), nullptr);
    EXPECT_NE(atlas.get(*fonts, fonts->find('A'), 30), nullptr) << "glyphs already stored are still found";
    atlas.clear();
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_NE(atlas.get(*fonts, fonts->find('Z'), 30), nullptr);
    // The index size + 1 is row 1, column 1, a pixel of the block that must still be solid after a
    // clear.
    EXPECT_EQ(atlas.pixels()[static_cast<size_t>(atlas.size() + 1)], 255) << "the white block survives";
}

}  // namespace
