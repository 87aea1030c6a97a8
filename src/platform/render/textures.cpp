// The texture generators.
#include "platform/render/textures.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Depends on nothing but its arguments, so a seed gives the same image on every run. Unsigned
// overflow wraps by definition, and the shifts bring high bits down into the low 24 that unit
// reads.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

/// 0..1 from a hash.
float unit(uint32_t h) { return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff); }

uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f)); }

// t is not clamped here: a value outside 0..1 runs past a or b, so callers keep it in range.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Alpha is left alone, so shading does not change opacity.
Color shade(Color c, float k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a}; }

Color rgb(float r, float g, float b) { return {r, g, b, 1}; }

/// A frame of width `w` pixels just inside the rectangle.
void frame(Bitmap& img, int x0, int y0, int x1, int y1, int w, Color c) {
    // The strips overlap at the corners, which does no harm because fill overwrites and does not
    // blend.
    img.fill(x0, y0, x1, y0 + w, c);
    img.fill(x0, y1 - w, x1, y1, c);
    img.fill(x0, y0, x0 + w, y1, c);
    img.fill(x1 - w, y0, x1, y1, c);
}

/// Glass: dark blue-grey, lighter towards the top as the sky reflects in it.
void glass(Bitmap& img, int x0, int y0, int x1, int y1) {
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y) {
        // Measured from the pane's own corner and not from the clipped start, so a pane partly off
        // the image keeps its gradient.
        const float t = y1 > y0 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0) : 0.f;
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            // A diagonal glint across the pane.
            const float glint = std::fabs(static_cast<float>((x - x0) - (y - y0)) / static_cast<float>(std::max(1, x1 - x0))) < 0.08f ? 0.12f : 0.f;
            // t stays below 1, so the weight stays below 0.8 + 0.12 = 0.92 and mix does not
            // overshoot the lighter colour.
            img.set(x, y, mix(rgb(0.10f, 0.14f, 0.20f), rgb(0.38f, 0.48f, 0.58f), t * 0.8f + glint));
        }
    }
}

/// Sets every texel to f(u, v, x, y), u and v from 0 to 1 across the image.
template <class F>
void paint(Bitmap& img, F f) {
    // Dividing by the full width makes the last column (w - 1) / w, not 1: u = 1 is column 0 of
    // the next repeat, which lets periodic noise join up.
    const float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) img.set(x, y, f(static_cast<float>(x) / w, static_cast<float>(y) / h, x, y));
}

// Compares squares to spare a root; a point exactly on the rim counts as inside.
bool inDisc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }

}  // namespace

// A negative size becomes 0 and gives an empty image. The parameter fill hides the method, hence
// this->fill.
Bitmap::Bitmap(int w, int h, Color fill) : width(std::max(0, w)), height(std::max(0, h)) {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    this->fill(0, 0, width, height, fill);
}

// Unlike set, this does not check its coordinates: they must lie inside the image. mean clips its
// rectangle before calling it.
Color Bitmap::at(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Bitmap::set(int x, int y, Color c) {
    // Pixels outside are dropped, so a shape may run over the edge of the image.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
}

// The far edges are exclusive, so rectangles that share an edge do not overlap, and one with x1 <=
// x0 or y1 <= y0 paints nothing.
void Bitmap::fill(int x0, int y0, int x1, int y1, Color c) {
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) set(x, y, c);
}

Color Bitmap::mean(int x0, int y0, int x1, int y1) const {
    double r = 0, g = 0, b = 0, a = 0;
    long n = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
            const Color c = at(x, y);
            r += c.r, g += c.g, b += c.b, a += c.a;
            ++n;
        }
    // A rectangle wholly outside the image, or an empty one, has no texels to divide by.
    if (n == 0) return Color::black();
    const auto d = static_cast<double>(n);
    return {static_cast<float>(r / d), static_cast<float>(g / d), static_cast<float>(b / d), static_cast<float>(a / d)};
}

// Blends the hashed values of the four lattice corners round the point. Corners wrap at the
// period: with period 8, x = 7.5 lies between cells 7 and 0, so the pattern meets itself at the
// seam.
float tileableNoise(float x, float y, int period, uint32_t seed) {
    period = std::max(1, period);
    const float fx = std::floor(x), fy = std::floor(y);
    const float tx = x - fx, ty = y - fy;
    auto cell = [&](int cx, int cy) {
        // The second remainder brings negative cells into range: -1 with period 8 gives -1, then
        // 7, then 7.
        const auto wrap = [period](int v) { return static_cast<uint32_t>(((v % period) + period) % period); };
        return unit(hash(wrap(cx), wrap(cy), seed));
    };
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    // The smoothstep weight has zero slope at both ends, so cell borders show no crease; tx = 0.25
    // becomes 0.15625.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = cell(ix, iy) + (cell(ix + 1, iy) - cell(ix, iy)) * sx;
    const float bottom = cell(ix, iy + 1) + (cell(ix + 1, iy + 1) - cell(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

Bitmap asphaltBitmap(int size, uint32_t seed) {
    Bitmap img(size, size);
    paint(img, [seed](float fx, float fy, int x, int y) {
        // Both layers use a period equal to their cells across the image, 8 and 32, so the grain
        // tiles. The weights add up to 1, which keeps n in 0..1.
        const float n = 0.6f * tileableNoise(fx * 8, fy * 8, 8, seed) + 0.4f * tileableNoise(fx * 32, fy * 32, 32, seed + 1);
        float v = 0.17f + 0.08f * n;
        const float speck = unit(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 2));
        // About 3 texels in 100 turn into light specks and 2 in 100 into dark ones, on a base of
        // 0.17 to 0.25.
        if (speck > 0.97f) v += 0.12f;
        else if (speck < 0.02f) v -= 0.05f;
        return rgb(v, v, v * 1.03f);
    });
    // Lines: solid edges, dashed lane lines at a quarter and three quarters of the width (dash on the
    // lower half of the repeat).
    const Color paint = rgb(0.92f, 0.92f, 0.88f);
    // From here on paint is the line colour and hides the function template. At size 256 a line is
    // 3 pixels wide and starts 4 pixels in from the edge.
    const int line = std::max(1, size / 80);
    const int edge = std::max(1, size / 64);
    img.fill(edge, 0, edge + line, size, paint);
    img.fill(size - edge - line, 0, size - edge, size, paint);
    // Subtracting line / 2 centres the dash: at size 256 the quarter is column 64 and the dash
    // covers columns 63 to 65.
    for (int q : {size / 4, 3 * size / 4}) img.fill(q - line / 2, 0, q - line / 2 + line, size / 2, paint);
    return img;
}

Bitmap grassBitmap(int size, uint32_t seed) {
    Bitmap img(size, size);
    paint(img, [seed](float fx, float fy, int, int) {
        const float patch = tileableNoise(fx * 4, fy * 4, 4, seed);
        // With 64 cells across but 16 up, a cell is four times as tall as it is wide, which draws
        // the noise out into upright blades.
        const float blade = tileableNoise(fx * 64, fy * 16, 64, seed + 1);
        // k runs from 0.65 to 1.1: patch sets the broad shade and blade shifts it by at most 0.1
        // either way.
        const float k = 0.75f + 0.25f * patch + 0.2f * (blade - 0.5f);
        return mix(rgb(0.24f * k, 0.42f * k, 0.14f * k), rgb(0.42f * k, 0.55f * k, 0.20f * k), patch * 0.5f);
    });
    return img;
}

Bitmap pavingBitmap(int size, int tiles, uint32_t seed) {
    tiles = std::max(1, tiles);
    Bitmap img(size, size);
    // At size 256 with 4 tiles a cell is 64 pixels and a joint 2.
    const int cell = std::max(1, size / tiles), joint = std::max(1, size / 96);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int cx = x / cell, cy = y / cell;
            // The joint lies on the low side of a cell alone, so two neighbouring slabs share one
            // joint instead of doubling it.
            const bool isJoint = x % cell < joint || y % cell < joint;
            // Hashed by cell, so a whole slab has one shade between 0.70 and 0.78; the grain below
            // is hashed by pixel with another seed and adds at most 0.02 either way.
            const float slab = 0.70f + 0.08f * unit(hash(static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), seed));
            const float grain = 0.04f * (unit(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed + 1)) - 0.5f);
            const float v = isJoint ? 0.38f : slab + grain;
            img.set(x, y, rgb(v, v * 0.98f, v * 0.95f));
        }
    return img;
}

Bitmap kerbBitmap(int size, int blocks) {
    blocks = std::max(1, blocks);
    Bitmap img(size, size);
    const int block = std::max(1, size / blocks), joint = std::max(1, size / 64);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The seed is fixed, so kerbs of the same size and block count come out identical.
            float v = x % block < joint ? 0.45f : 0.78f + 0.05f * unit(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 9));
            if (y < size / 6) v *= 0.75f;  // the wet, dirty foot of the kerb
            img.set(x, y, rgb(v, v, v * 0.97f));
        }
    return img;
}

Bitmap facadeBitmap(int width, uint32_t seed) {
    // The image is two squares stacked: rows below w are the ground floor and rows from w up the
    // upper floor, the split that TextureLayout::facade relies on.
    const int w = std::max(8, width), h = 2 * w;
    Bitmap img(w, h);
    // A near-white rendered wall with faint grain; the material's colour tints it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A noise cell spans six pixels, and g stays between 0.90 and 0.96.
            const float g = 0.9f + 0.06f * tileableNoise(static_cast<float>(x) / 6.f, static_cast<float>(y) / 6.f, w / 6 > 0 ? w / 6 : 1, seed);
            img.set(x, y, rgb(g, g, g));
        }
    const Color frameColour = rgb(0.85f, 0.85f, 0.82f), sill = rgb(0.62f, 0.62f, 0.60f), doorColour = rgb(0.30f, 0.20f, 0.13f);
    // Heights too are fractions of the width. At w = 128, px(0.30) is 38, so the upper window
    // starts at row 128 + 38 = 166.
    const auto px = [w](float f) { return static_cast<int>(std::lround(f * static_cast<float>(w))); };
    // Upper half: one window per floor, with frame, a cross bar and a sill.
    const int wy0 = w + px(0.30f), wy1 = w + px(0.85f), wx0 = px(0.22f), wx1 = px(0.78f);
    // Later fills overwrite earlier ones, so the glass goes first and the frame and bars on top of
    // it.
    glass(img, wx0, wy0, wx1, wy1);
    frame(img, wx0, wy0, wx1, wy1, std::max(1, w / 40), frameColour);
    img.fill(wx0, (wy0 + wy1) / 2, wx1, (wy0 + wy1) / 2 + std::max(1, w / 64), frameColour);
    img.fill((wx0 + wx1) / 2, wy0, (wx0 + wx1) / 2 + std::max(1, w / 64), wy1, frameColour);
    // Rows count upwards, so the sill, ending at wy0, sits directly beneath the window; it juts
    // out by 3% of the width on both sides.
    img.fill(wx0 - px(0.03f), wy0 - px(0.04f), wx1 + px(0.03f), wy0, sill);
    // Lower half: a darker plinth, a shop window and a door.
    img.fill(0, 0, w, px(0.08f), shade(sill, 0.8f));
    const int sx0 = px(0.08f), sx1 = px(0.52f), sy0 = px(0.18f), sy1 = px(0.80f);
    glass(img, sx0, sy0, sx1, sy1);
    frame(img, sx0, sy0, sx1, sy1, std::max(1, w / 40), rgb(0.25f, 0.25f, 0.27f));
    const int dx0 = px(0.62f), dx1 = px(0.90f), dy1 = px(0.78f);
    // The door starts where the plinth ends; its pane and handle must follow it or they would be
    // painted over.
    img.fill(dx0, px(0.08f), dx1, dy1, doorColour);
    glass(img, dx0 + px(0.05f), px(0.45f), dx1 - px(0.05f), dy1 - px(0.05f));
    img.fill(dx1 - px(0.07f), px(0.36f), dx1 - px(0.04f), px(0.40f), rgb(0.8f, 0.7f, 0.3f));  // the handle
    // A band between the ground floor and the first floor.
    img.fill(0, w - px(0.06f), w, w, sill);
    return img;
}

Bitmap shelterBitmap(int size) {
    Bitmap img(size, size, rgb(0.20f, 0.22f, 0.24f));
    const int bar = std::max(1, size / 24);
    const int panes = 3;
    for (int i = 0; i < panes; ++i) {
        // At size 128 bar is 5: the first pane covers columns 5 to 39 and the second starts at 47,
        // which leaves a post of 7 columns of background between them.
        const int x0 = i * size / panes + bar, x1 = (i + 1) * size / panes - bar / 2;
        if (i == 1) {
            // The advert: a bright poster with a band of colour.
            img.fill(x0, size / 5, x1, size - bar, rgb(0.95f, 0.93f, 0.85f));
            img.fill(x0, size / 2, x1, size / 2 + size / 8, rgb(0.90f, 0.35f, 0.15f));
            img.fill(x0 + bar, size / 4, x1 - bar, size / 4 + bar, rgb(0.2f, 0.3f, 0.6f));
        } else {
            glass(img, x0, size / 5, x1, size - bar);
        }
    }
    // Drawn last because it covers the top bar rows of the panes, which reach up to size - bar.
    img.fill(0, size - 2 * bar, size, size, rgb(0.12f, 0.35f, 0.22f));  // the roof edge
    return img;
}

Bitmap stopSignBitmap(int size) {
    Bitmap img(size, size, Color::white());
    const float c = static_cast<float>(size) / 2.f, r = static_cast<float>(size) * 0.46f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are taken from pixel centres, which keeps the disc symmetrical about the
            // middle of the image.
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // The inner disc is tested first: it lies within the outer one, so the other order
            // would paint it all green.
            if (inDisc(fx, fy, c, c, r * 0.8f)) img.set(x, y, rgb(0.98f, 0.80f, 0.10f));
            else if (inDisc(fx, fy, c, c, r)) img.set(x, y, rgb(0.05f, 0.45f, 0.22f));
        }
    // A bus pictogram: body, two windows, two wheels.
    const auto p = [size](float f) { return static_cast<int>(std::lround(f * static_cast<float>(size))); };
    const Color ink = rgb(0.08f, 0.20f, 0.12f);
    // The windows go over the body. The wheels, centred at 0.35 with radius 0.045, reach up to
    // 0.395 and so overlap the body's lower edge at 0.38.
    img.fill(p(0.28f), p(0.38f), p(0.72f), p(0.62f), ink);
    img.fill(p(0.32f), p(0.50f), p(0.46f), p(0.58f), Color::white());
    img.fill(p(0.54f), p(0.50f), p(0.68f), p(0.58f), Color::white());
    for (float wx : {0.36f, 0.64f})
        for (int y = p(0.30f); y < p(0.40f); ++y)
            for (int x = p(wx - 0.05f); x < p(wx + 0.05f); ++x)
                if (inDisc(static_cast<float>(x), static_cast<float>(y), wx * static_cast<float>(size), 0.35f * static_cast<float>(size), 0.045f * static_cast<float>(size)))
                    img.set(x, y, ink);
    return img;
}

Bitmap busWindowsBitmap(int size) {
    Bitmap img(size, size, rgb(0.08f, 0.09f, 0.10f));
    const int pillar = std::max(1, size / 10), sill = std::max(1, size / 12);
    // Half a pillar is left at either side, so adjoining repeats form a whole one: at size 64, 3
    // pixels and 3 pixels make the 6 of pillar.
    glass(img, pillar / 2, sill, size - pillar / 2, size - sill);
    return img;
}

Bitmap wheelHubBitmap(int size) {
    Bitmap img(size, size, rgb(0.06f, 0.06f, 0.06f));
    const float c = static_cast<float>(size) / 2.f, r = c * 0.92f;
    paint(img, [&](float, float, int x, int y) {
        const float dx = static_cast<float>(x) + 0.5f - c, dy = static_cast<float>(y) + 0.5f - c;
        // Scaled so that 1 is the rim's outer edge; the tests below work inwards, and what they
        // leave, 0.16 to 0.82, is the spokes' ring.
        const float d = std::sqrt(dx * dx + dy * dy) / r;
        if (d > 1.f) return rgb(0.06f, 0.06f, 0.06f);  // the tyre's flank
        if (d > 0.82f) return rgb(0.72f, 0.73f, 0.75f);  // the rim
        if (d < 0.16f) return rgb(0.45f, 0.46f, 0.48f);  // the nut
        // Five spokes between dark gaps.
        const float a = std::atan2(dy, dx) * 5.f / (2.f * kPi);
        // floor, unlike a cast, keeps the fraction in 0..1 for the negative angles atan2 returns:
        // -0.3 gives 0.7. A spoke takes 0.35 of its 72 degree sector, about 25 degrees.
        const float f = a - std::floor(a);
        return f < 0.35f ? rgb(0.80f, 0.81f, 0.83f) : rgb(0.12f, 0.12f, 0.13f);
    });
    return img;
}

Bitmap liveryBitmap(int size, Livery style) {
    Bitmap img(size, size, rgb(0.96f, 0.96f, 0.96f));
    const float s = static_cast<float>(size);
    switch (style) {
        case Livery::Stripes:
            // Three sweeping bands rising towards the front (u = 1).
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const float u = static_cast<float>(x) / s, v = static_cast<float>(y) / s;
                    // d is the height above a curve that climbs from 0.18 at u = 0 to 0.43 at u =
                    // 1; the gaps between the ranges of d leave the ground showing between bands.
                    const float d = v - (0.18f + 0.25f * u * u);
                    if (d > 0 && d < 0.07f) img.set(x, y, rgb(0.10f, 0.30f, 0.75f));
                    else if (d > 0.10f && d < 0.15f) img.set(x, y, rgb(0.95f, 0.70f, 0.10f));
                    else if (d > 0.18f && d < 0.21f) img.set(x, y, rgb(0.85f, 0.15f, 0.15f));
                }
            break;
        case Livery::Flames:
            // Flames licking up from the bottom, yellow at their roots, red at their tips.
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const float u = static_cast<float>(x) / s, v = static_cast<float>(y) / s;
                    // The tips lie between 0.28 and 0.50 of the height; the noise varies the humps
                    // of the sine so that they differ.
                    const float tongue = 0.28f + 0.22f * std::fabs(std::sin(u * 18.f)) * (0.6f + 0.4f * tileableNoise(u * 8, 0, 8, 5));
                    // Dividing by tongue makes the blend reach red at the tip of short and tall
                    // flames alike.
                    if (v < tongue) img.set(x, y, mix(rgb(1.f, 0.85f, 0.15f), rgb(0.85f, 0.10f, 0.05f), clamp01(v / tongue)));
                }
            break;
        case Livery::City:
            // A skyline of towers along the lower half, lit windows in them.
            for (int x = 0; x < size; ++x) {
                // Columns of one tower share an index and hence one hash, which gives it a flat
                // roof. At size 256 a tower is 21 pixels wide.
                const int tower = x / std::max(1, size / 12);
                const float top = 0.22f + 0.28f * unit(hash(static_cast<uint32_t>(tower), 0, 7));
                for (int y = 0; y < static_cast<int>(top * s); ++y) {
                    // The lower limit of 2 keeps a remainder of 1 possible and avoids a zero
                    // divisor on small images. At size 256 one pixel is lit in every 5 columns and
                    // 8 rows.
                    const bool window = (x % std::max(2, size / 48) == 1) && (y % std::max(2, size / 32) == 1);
                    img.set(x, y, window ? rgb(1.f, 0.85f, 0.4f) : rgb(0.18f, 0.22f, 0.35f));
                }
            }
            break;
    }
    return img;
}

// Kept by hand in step with the branches of generatedTexture: a new texture needs an entry in
// both.
const std::vector<std::string_view>& generatedTextureNames() {
    static const std::vector<std::string_view> names = {"asphalt", "grass", "paving", "kerb", "facade", "shelter", "stop_sign",
                                                        "bus_stripes", "bus_flames", "bus_city", "bus_windows", "wheel_hub"};
    return names;
}

// The image is generated anew on each call, so a caller that needs it repeatedly should keep the
// result.
std::optional<GeneratedTexture> generatedTexture(std::string_view name) {
    // Sizes in pixels and repeats in metres: a road lane is 3.5 m and its dashes 6 m apart; a
    // building bay is 3.5 m wide and a floor 3.5 m high.
    if (name == "asphalt") return GeneratedTexture{asphaltBitmap(256), {0, 12}};
    if (name == "grass") return GeneratedTexture{grassBitmap(256), {6, 6}};
    if (name == "paving") return GeneratedTexture{pavingBitmap(256), {2, 2}};
    // Zero for v stretches the image once over the kerb's height, so the dark foot appears at the
    // bottom alone.
    if (name == "kerb") return GeneratedTexture{kerbBitmap(128), {2, 0}};
    // The 3.5 m of v is one floor, which is half of this image and not the whole of it.
    if (name == "facade") return GeneratedTexture{facadeBitmap(128), {3.5f, 3.5f, true}};
    if (name == "shelter") return GeneratedTexture{shelterBitmap(128), {}};
    if (name == "stop_sign") return GeneratedTexture{stopSignBitmap(128), {}};
    if (name == "bus_stripes") return GeneratedTexture{liveryBitmap(256, Livery::Stripes), {}};
    if (name == "bus_flames") return GeneratedTexture{liveryBitmap(256, Livery::Flames), {}};
    if (name == "bus_city") return GeneratedTexture{liveryBitmap(256, Livery::City), {}};
    if (name == "bus_windows") return GeneratedTexture{busWindowsBitmap(64), {1.4f, 0}};
    if (name == "wheel_hub") return GeneratedTexture{wheelHubBitmap(128), {}};
    return std::nullopt;
}

}  // namespace platform
