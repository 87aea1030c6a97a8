#pragma once
// The sky's gradient worked out on the CPU, for a camera that sees nothing but the sky (a loading
// screen's): the UI pass draws it as a grid of quads with the sky's colour at their corners, in
// the UI's own draw state, so that such a frame needs no shader of its own (a software renderer
// generates code for every shader and state it draws with, on the frame that first uses it).
#include <vector>

#include "platform/camera.h"
#include "platform/gl/lighting.h"
#include "platform/ui.h"

namespace platform::gl {

/// The sky seen along `direction` (any length but zero): from the horizon's colour up to the
/// zenith's, and down to the ground's just below the horizon. The 3D pass's sky shader works out
/// the same per pixel.
Color skyColour(Vec3 direction, const Lighting& light);

/// A rectangle of the screen with a colour at each corner, blended across it.
struct ShadedQuad {
    Rect screen;  ///< pixels, y up
    Color lowLeft, lowRight, highRight, highLeft;
};

/// The sky over a screen of `width` x `height` pixels seen through `viewProjection`, as quads
/// covering it once, coloured by skyColour at their corners: smaller where the sky's colour bends
/// (along the horizon), so that blending across each stays within a level or two of the sky.
std::vector<ShadedQuad> skyGrid(const Mat4& viewProjection, int width, int height, const Lighting& light);

}  // namespace platform::gl
