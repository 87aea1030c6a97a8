// Mip levels by halving.
#include "platform/gl/mip_chain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform::gl {
namespace {

// Gets each output pixel from a 2 x 2 block starting at twice its position. A side of 5 gives 2,
// read from columns 0-1 and 2-3. On a side of 1 the step is 0, so the same pixel is read twice and
// the divisor stays 4.
Bitmap halve(const Bitmap& src) {
    Bitmap out;
    out.width = std::max(1, src.width / 2);
    out.height = std::max(1, src.height / 2);
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    // A side of one pixel is not halved: its pixels are taken once.
    const int stepX = src.width > 1 ? 1 : 0, stepY = src.height > 1 ? 1 : 0;
    const auto at = [&src](int x, int y) { return &src.rgba[(static_cast<size_t>(y) * static_cast<size_t>(src.width) + static_cast<size_t>(x)) * 4]; };
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const int x0 = x * 2 * stepX, y0 = y * 2 * stepY;
            const uint8_t* p[4] = {at(x0, y0), at(x0 + stepX, y0), at(x0, y0 + stepY), at(x0 + stepX, y0 + stepY)};
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)) * 4];
            // Adding 2 before dividing by 4 rounds to nearest: 10, 11, 12 and 13 sum to 46, and 48
            // / 4 gives 12.
            for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
        }
    }
    return out;
}

}  // namespace

std::vector<Bitmap> mipChain(const Bitmap& base) {
    std::vector<Bitmap> levels;
    if (base.empty()) return levels;
    const Bitmap* above = &base;
    while (above->width > 1 || above->height > 1) {
        levels.push_back(halve(*above));
        // Taken again after every push_back, since growing the vector may move the level it
        // pointed to.
        above = &levels.back();
    }
    return levels;
}

}  // namespace platform::gl
