#pragma once
// The window's size between runs: what the player left it at, kept in a small text file of the
// player's data folder ("1280 720 0": width, height, fullscreen), and the size made to fit the
// display it opens on.
#include <filesystem>
#include <optional>

namespace platform::sdl {

struct WindowSize {
    int width = 1280;         ///< window points
    int height = 720;         ///< window points
    bool fullscreen = false;  ///< fullscreen on the desktop's resolution

    bool operator==(const WindowSize&) const = default;
};

/// The size kept in `file`; nullopt when there is none or it does not read as one (then the
/// default size is used and the file is written anew at the next change).
std::optional<WindowSize> readWindowSize(const std::filesystem::path& file);
/// Writes it; logs (under "Window") and returns false when the file cannot be written.
bool writeWindowSize(const std::filesystem::path& file, const WindowSize& size);

/// `want` shrunk, keeping its shape, to at most `share` of the display's usable area (a 1280 x
/// 720 window on an 800 x 600 screen becomes 720 x 405), never below 320 x 180 by that; a size
/// that fits stays as it is.
WindowSize fitToDisplay(WindowSize want, int displayWidth, int displayHeight, float share = 0.9f);

}  // namespace platform::sdl
