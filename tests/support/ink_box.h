#pragma once
// The bounding box of a laid-out text's glyphs, for tests that check where a text lands.
#include <algorithm>

#include "platform/gl/text_layout.h"

namespace testsupport {

/// Inverted (min above max) when nothing was laid out.
inline platform::Rect inkBox(const platform::gl::TextLayout& l) {
    platform::Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const auto& q : l.quads) {
        r.min.x = std::min(r.min.x, q.screen.min.x);
        r.min.y = std::min(r.min.y, q.screen.min.y);
        r.max.x = std::max(r.max.x, q.screen.max.x);
        r.max.y = std::max(r.max.y, q.screen.max.y);
    }
    return r;
}

}  // namespace testsupport
