#pragma once
// What the desktop shows in place of the publisher's advertisements: a card over the whole screen,
// above every canvas, for as long as the advertisement would last, saying what it stands for. It
// takes the pointer while it shows, as a real advertisement does.
#include <string>

#include "platform/engine.h"

namespace platform {

/// The object that holds the card (persistent, so that the object outlives the scenes it covers).
inline constexpr const char* kAdCardObject = "AdPlaceholder";

/// Shows the card with `title` and `detail` for `seconds` of unscaled time (then it hides itself
/// at the start of a frame), replacing one that shows already. It also goes when the scene it was
/// shown over is replaced: it never carries over into the next level.
void showAdCard(Engine& engine, const std::string& title, const std::string& detail, double seconds);

}  // namespace platform
