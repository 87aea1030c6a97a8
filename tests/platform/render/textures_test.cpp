// The generated textures, checked by their pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/icons.h"
#include "platform/render/textures.h"

using namespace platform;

namespace {

// The weights add up to 1, so a grey of value v gives v and the limits in the tests read on the
// same 0 to 1 scale as the channels.
float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

/// Mean difference between the two opposite edges (wrap-around): small when the texture repeats
/// without a seam.
float seam(const Bitmap& b, bool vertical) {
    float sum = 0;
    // With `vertical` the walk goes over the rows and compares the left column with the right one,
    // which meet when the texture repeats sideways. Without it the walk goes over the columns and
    // compares the first row with the last. The bitmap must not be empty, since the mean divides
    // by this count.
    const int n = vertical ? b.height : b.width;
    for (int i = 0; i < n; ++i) {
        const Color a = vertical ? b.at(0, i) : b.at(i, 0);
        const Color z = vertical ? b.at(b.width - 1, i) : b.at(i, b.height - 1);
        sum += std::fabs(luminance(a) - luminance(z));
    }
    return sum / static_cast<float>(n);
}

TEST(Textures, EveryNameGivesAnOpaqueImageAndUnknownNamesNone) {
    for (std::string_view name : generatedTextureNames()) {
        auto t = generatedTexture(name);
        // Stops the test here on an empty result, because the next lines dereference it.
        ASSERT_TRUE(t) << name;
        EXPECT_FALSE(t->image.empty()) << name;
        EXPECT_EQ(t->image.rgba.size(), static_cast<size_t>(t->image.width * t->image.height * 4)) << name;
        // Alpha has no room above 1, so a see-through pixel cannot be balanced by another one and
        // shows in the mean.
        EXPECT_EQ(t->image.mean(0, 0, t->image.width, t->image.height).a, 1.f) << name;
    }
    EXPECT_FALSE(generatedTexture("chrome"));
    EXPECT_FALSE(generatedTexture(""));
}

TEST(Textures, AsphaltIsDarkWithLightLinesAtTheEdgesAndDashesAtTheQuarters) {
    const Bitmap a = asphaltBitmap(256);
    // The lines scale with the width: at 256 pixels the inset is 4. The left sample is then
    // columns 4 to 6 and the right one columns 249 to 251, its mirror image, as the end of a
    // `mean` range is not included.
    const int edge = 256 / 64;
    // Columns 20 to 59 lie between the edge line and the dash at column 64, so no paint brightens
    // the mean.
    EXPECT_LT(luminance(a.mean(20, 0, 60, 256)), 0.3f) << "the lane itself";
    EXPECT_GT(luminance(a.mean(edge, 0, edge + 3, 256)), 0.85f) << "solid edge line";
    EXPECT_GT(luminance(a.mean(253 - edge, 0, 256 - edge, 256)), 0.85f);
    EXPECT_GT(luminance(a.mean(63, 0, 65, 128)), 0.85f) << "a dash in the lower half";
    // Rows count from the bottom, so 128 to 255 is the upper half. Row 0 can lie in a dash while
    // row 255 lies in a gap; the few columns this touches are why the seam below gets a small
    // allowance instead of zero.
    EXPECT_LT(luminance(a.mean(63, 128, 65, 256)), 0.3f) << "the gap above it";
    // Repeats along the road without a seam (the lines run the whole height).
    EXPECT_LT(seam(a, false), 0.05f);
}

TEST(Textures, GrassAndPavingRepeatWithoutSeams) {
    // Four slabs over 128 pixels are 32 pixels each, so column 32 falls on a joint and (16, 16) is
    // the middle of the first slab.
    const Bitmap g = grassBitmap(128), p = pavingBitmap(128, 4);
    const Color green = g.mean(0, 0, 128, 128);
    EXPECT_GT(green.g, green.r * 1.2f);
    EXPECT_GT(green.g, green.b * 1.5f);
    EXPECT_LT(seam(g, false), 0.05f);
    EXPECT_LT(seam(g, true), 0.05f);
    // Paving: dark joints every quarter, light slabs between.
    EXPECT_LT(luminance(p.at(32, 10)), 0.45f);
    EXPECT_GT(luminance(p.at(16, 16)), 0.6f);
}

TEST(Textures, FacadeHasADoorBelowAndAWindowAbove) {
    const int w = 128;
    const Bitmap f = facadeBitmap(w);
    ASSERT_EQ(f.height, 2 * w);
    // Columns 2 to 9 just above the ground floor, which takes the lower `w` rows: a strip of bare
    // wall left of the window.
    const Color wall = f.mean(2, w + 4, 10, w + 20);
    EXPECT_GT(luminance(wall), 0.8f) << "near white, for the material to tint";
    // For w = 128 this is columns 42 to 63 and rows 192 to 223, well inside the upper storey.
    const Color window = f.mean(w / 3, w + w / 2, w / 2, w + 3 * w / 4);
    EXPECT_LT(luminance(window), 0.5f);
    EXPECT_GT(window.b, window.r) << "glass reflects the sky";
    // The door is given in fractions of the width in both directions, since the ground floor is as
    // high as it is wide: columns 83 to 110, rows 15 to 50.
    const Color door = f.mean(static_cast<int>(0.65f * w), static_cast<int>(0.12f * w), static_cast<int>(0.87f * w), static_cast<int>(0.40f * w));
    EXPECT_GT(door.r, door.b) << "a wooden door on the ground floor";
    EXPECT_LT(luminance(door), 0.5f);
}

TEST(Textures, LiveriesDifferFromEachOtherAndLeaveTheTopOfTheBodyLight) {
    const Bitmap stripes = liveryBitmap(128, Livery::Stripes), flames = liveryBitmap(128, Livery::Flames),
                 city = liveryBitmap(128, Livery::City);
    // Row 0 is the bottom of the body, so rows 120 to 127 are the top strip that every livery has
    // to leave light.
    for (const Bitmap* b : {&stripes, &flames, &city}) EXPECT_GT(luminance(b->mean(0, 120, 128, 128)), 0.9f);
    const Color f = flames.mean(0, 0, 128, 20);
    EXPECT_GT(f.r, 0.8f);
    EXPECT_LT(f.b, 0.3f) << "flames are red and yellow";
    const Color c = city.mean(0, 0, 128, 20);
    EXPECT_GT(c.b, c.r) << "a dark blue skyline";
    // Compares the lower halves by brightness only, so two liveries that differ in hue but not in
    // lightness would fail here.
    EXPECT_GT(std::fabs(luminance(stripes.mean(0, 0, 128, 64)) - luminance(flames.mean(0, 0, 128, 64))), 0.05f);
}

TEST(Textures, AHubLooksDifferentWhenTurnedSoThatAWheelIsSeenToTurn) {
    const Bitmap h = wheelHubBitmap(128);
    // Reads the pixel at an angle and a distance from the centre (64, 64). The offsets are cut
    // towards zero: 10 degrees at radius 35 gives (34, 6), so pixel (98, 70). The radius has to
    // stay below 64 to remain inside the bitmap.
    const auto at = [&](float degrees, float radius) {
        const float a = degrees * kDeg2Rad;
        return luminance(h.at(64 + static_cast<int>(radius * std::cos(a)), 64 + static_cast<int>(radius * std::sin(a))));
    };
    // Five spokes stand 72 degrees apart, so 36 degrees on from a spoke, from 10 to 46, is midway
    // to the next one.
    EXPECT_GT(std::fabs(at(10, 35) - at(46, 35)), 0.4f) << "a spoke, then a gap a fifth of a turn later";
    EXPECT_NEAR(at(10, 35), at(10 + 72, 35), 0.05f) << "five spokes";
    // The corner is about 89 pixels from the centre, outside the circle of the wheel, so the dark
    // colour has to fill the square up to its corners.
    EXPECT_LT(luminance(h.at(1, 1)), 0.1f) << "rubber round the rim";
}

TEST(Textures, NoiseIsSmoothAndRepeatsOverItsPeriod) {
    for (float x : {0.f, 0.3f, 2.7f})
        for (float y : {0.f, 1.5f}) {
            // Moves one period along x and two along y, so both axes are checked at once. The
            // tolerance is there because adding 4 to a value such as 0.3 rounds it differently as
            // a float.
            EXPECT_NEAR(tileableNoise(x, y, 4, 9), tileableNoise(x + 4, y + 8, 4, 9), 1e-5f);
            const float v = tileableNoise(x, y, 4, 9);
            EXPECT_GE(v, 0.f);
            EXPECT_LE(v, 1.f);
            // A step of 0.01 may change the value by 0.05 at most, which a jump between lattice
            // cells would exceed.
            EXPECT_NEAR(tileableNoise(x + 0.01f, y, 4, 9), v, 0.05f);
        }
}

}  // namespace

// ---- HUD icons ----

namespace {

TEST(Icons, EveryIconCoversItsSquareLeavesTheCornersClearAndHasItsOwnFeatures) {
    for (std::string_view name : platform::iconNames()) {
        // Checked at a small and a large size, because thin strokes may vanish or spill into the
        // corners at only one of them.
        for (int px : {24, 64}) {
            auto m = platform::iconMask(name, px);
            ASSERT_TRUE(m) << name;
            double covered = 0;  // in whole pixels
            for (uint8_t c : m->coverage) covered += c / 255.0;
            // At least a tenth of the square: 57.6 whole pixels at 24 px and 409.6 at 64 px.
            // Partly covered edge pixels count by their share.
            EXPECT_GT(covered, px * px / 10.0) << name << " at " << px << " px";
            for (auto [x, y] : {std::pair{0, 0}, {px - 1, 0}, {0, px - 1}, {px - 1, px - 1}}) EXPECT_EQ(m->at(x, y), 0) << name;
        }
    }
    // Features a player tells them apart by (64 px, row 0 at the top).
    auto at = [](std::string_view name, float fx, float fy) { return platform::iconMask(name, 64)->at(static_cast<int>(fx * 64), static_cast<int>(fy * 64)); };
    // `at` turns fractions into pixels, here (32, 32), and dereferences the mask unchecked, so it
    // may be given names of real icons only.
    EXPECT_EQ(at("gear", 0.5f, 0.5f), 0) << "the cog's hole";
    EXPECT_EQ(at("gold", 0.5f, 0.5f), 0) << "the coin's stamped bar";
    EXPECT_EQ(at("time", 0.5f, 0.5f), 255) << "the clock's hands meet in the middle";
    EXPECT_EQ(at("time", 0.3f, 0.7f), 0) << "between hands and face";
    EXPECT_EQ(at("speed", 0.5f, 0.95f), 0) << "the dial is open at the bottom";
    EXPECT_EQ(at("lives", 0.5f, 0.5f), 255);
    EXPECT_EQ(at("tick", 0.4f, 0.72f), 255) << "the tick's low corner";
    EXPECT_EQ(at("tick", 0.25f, 0.25f), 0) << "clear above its short stroke";
    // 0.03 of 64 is 1.92, cut to row 1: the edge is read just inside the border, not on the
    // outermost row.
    EXPECT_EQ(at("frame", 0.5f, 0.03f), 255) << "the frame's top edge";
    EXPECT_EQ(at("frame", 0.5f, 0.5f), 0) << "a frame is hollow";
    EXPECT_FALSE(platform::iconMask("horn", 32)) << "not an icon: drawn as a plain rectangle";
}

}  // namespace
