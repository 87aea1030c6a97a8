#pragma once
// The game's textures, generated: no outside art. Each kind is a small pure function of plain
// parameters that fills an RGBA image, so it can be checked by its pixels; `generatedTexture`
// gives the one a material's texture name stands for, with how it is laid on a face.
//
// Textures are drawn multiplied by their material's colour: walls and paint are near white so
// that the colour tints them; asphalt and grass carry their own colours (their materials are white).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform {

/// An 8-bit RGBA image, row 0 at the bottom (as GL samples it: v = 0 is the bottom of a face).
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  ///< width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h, Color fill = Color::white());
    bool empty() const { return width <= 0 || height <= 0; }
    Color at(int x, int y) const;
    void set(int x, int y, Color c);
    /// Fills the rectangle [x0, x1) x [y0, y1), clipped to the image.
    void fill(int x0, int y0, int x1, int y1, Color c);
    /// Mean colour of the rectangle [x0, x1) x [y0, y1), clipped to the image.
    Color mean(int x0, int y0, int x1, int y1) const;
};

/// How a texture is laid on a face: metres of the face per repeat along its width (u) and its
/// height (v); 0 stretches the texture once over that side of the face.
struct TextureLayout {
    float tileU = 0;
    float tileV = 0;
    /// Building walls: the lower half of the image is the ground floor (doors), drawn once at the
    /// bottom of the face; the upper half (windows) repeats above it. Roofs show a plain roof.
    bool facade = false;
};

struct GeneratedTexture {
    Bitmap image;
    TextureLayout layout;
};

// -- The generators ------------------------------------------------------------------------------

/// Smooth value noise in 0..1, repeating every `period` cells in x and y.
float tileableNoise(float x, float y, int period, uint32_t seed);

/// Asphalt: dark grey grain with light specks; solid edge lines near u = 0 and u = 1 and a dashed
/// lane line at each quarter of the width (the road's centre line is a painted object of its own).
Bitmap asphaltBitmap(int size, uint32_t seed = 1);
/// Grass: green blades of varying shade.
Bitmap grassBitmap(int size, uint32_t seed = 2);
/// Paving: `tiles` x `tiles` square slabs of slightly varying light grey between dark joints.
Bitmap pavingBitmap(int size, int tiles = 4, uint32_t seed = 3);
/// Kerb stones: light blocks `blocks` to a repeat with joints, a darker lower edge.
Bitmap kerbBitmap(int size, int blocks = 2);
/// A building bay, twice as high as wide: a ground-floor door with a shop window (lower half) and
/// an upper-floor window with frame and sill (upper half), on a near-white wall with grain.
Bitmap facadeBitmap(int width, uint32_t seed = 4);
/// A bus shelter's side: glass panes in a dark frame, an advert panel in the middle.
Bitmap shelterBitmap(int size);
/// The bus stop sign: a yellow disc with a green rim and a bus pictogram, on white.
Bitmap stopSignBitmap(int size);

/// A bus's window band: glass panes between dark pillars, one pane to a repeat.
Bitmap busWindowsBitmap(int size);
/// A wheel's hub seen face-on: a grey rim, five spokes and the nut in the middle, on dark rubber
/// at the edge, so a turning wheel is seen to turn.
Bitmap wheelHubBitmap(int size);

enum class Livery { Stripes, Flames, City };
/// A bus livery, stretched over a body face: near-white ground with the style's shapes.
Bitmap liveryBitmap(int size, Livery style);

/// The texture a material's texture name stands for; empty for a name no generator knows.
std::optional<GeneratedTexture> generatedTexture(std::string_view name);
/// Every name `generatedTexture` knows, in a fixed order.
const std::vector<std::string_view>& generatedTextureNames();

}  // namespace platform
