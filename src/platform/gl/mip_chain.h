#pragma once
// A texture's smaller levels worked out on the CPU. Asking the driver for them costs a software
// renderer a blit whose code it generates on its first use (about 100 ms here, in the first frame
// that shows a texture); halving an image on the CPU costs a fraction of a millisecond.
#include <vector>

#include "platform/render/textures.h"

namespace platform::gl {

/// The levels below `base`, each half the one above (rounded down, at least one pixel), down to
/// 1 x 1: every pixel the rounded mean of the up to 2 x 2 pixels it covers. Empty for an empty or
/// 1 x 1 image. Exact for sides that are powers of two; an odd side leaves its last row or column
/// out of the level below, as a box filter does.
std::vector<Bitmap> mipChain(const Bitmap& base);

}  // namespace platform::gl
