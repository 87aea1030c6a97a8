#pragma once
// The HUD's icons, drawn by the game (no outside art): each is a small pure function that paints
// an icon's coverage (0 clear .. 255 solid) into a square mask of any size; the UI draws it
// tinted with its Image's colour. Shapes are distances in a unit square, so every size is crisp:
// the same icon serves a phone held at arm's length and a desktop window.
//
//   "speed"  a speedometer: an open dial with its needle
//   "gear"   a cog wheel
//   "time"   a clock face with two hands
//   "lives"  a crash: a burst star
//   "pearl"  a pearl with its shine
//   "gold"   a coin with a stamped bar
//   "tick"   a check mark (owned)
//   "frame"  a thin outline along the square's edge (the chosen one)
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

/// A square coverage mask, row 0 at the top.
struct IconMask {
    int size = 0;
    std::vector<uint8_t> coverage;  ///< size * size bytes

    uint8_t at(int x, int y) const { return coverage[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)]; }
};

/// The icon of that name at `pixels` x `pixels` (at least 1); nullopt for a name no icon has.
std::optional<IconMask> iconMask(std::string_view name, int pixels);
/// Whether an icon has that name.
bool isIcon(std::string_view name);
/// Every icon's name, in a fixed order.
const std::vector<std::string_view>& iconNames();

}  // namespace platform
