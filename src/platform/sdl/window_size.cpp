/*
 * Keeps the window's size and fullscreen flag as one line of text, and scales a size down to a
 * display. Reading yields either a complete, range-checked size or nothing, so the caller needs a
 * default. Writing goes through a temporary file and does not check the range, so a size outside
 * the limits is saved but refused at the next read.
 */
#include "platform/sdl/window_size.h"

#include <algorithm>
#include <fstream>

#include "platform/log.h"

namespace platform::sdl {

namespace {
constexpr int kMinWidth = 320, kMinHeight = 180;
constexpr int kMaxSide = 16384;
}  // namespace

std::optional<WindowSize> readWindowSize(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A file that cannot be opened gives no warning, as on a first run.
    if (!in) return std::nullopt;
    WindowSize s;
    int full = 0;
    // A number too large for int also fails here, before the range check.
    if (!(in >> s.width >> s.height >> full)) {
        logWarning("Window", "\"" + file.string() + "\": not a window size (\"width height fullscreen\"): the default is used");
        return std::nullopt;
    }
    if (s.width < kMinWidth || s.height < kMinHeight || s.width > kMaxSide || s.height > kMaxSide) {
        logWarning("Window", "\"" + file.string() + "\": size " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                                 " is out of range: the default is used");
        return std::nullopt;
    }
    s.fullscreen = full != 0;
    return s;
}

bool writeWindowSize(const std::filesystem::path& file, const WindowSize& size) {
    // Written beside and renamed over, so a crash never leaves half a file.
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        out << size.width << ' ' << size.height << ' ' << (size.fullscreen ? 1 : 0) << '\n';
        // A failed open or write shows up here too, because the stream keeps its error state.
        if (!out.flush()) {
            logWarning("Window", "\"" + tmp.string() + "\" cannot be written: the window size is not kept");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        logWarning("Window", "\"" + file.string() + "\" cannot be written (" + ec.message() + "): the window size is not kept");
        return false;
    }
    return true;
}

WindowSize fitToDisplay(WindowSize want, int displayWidth, int displayHeight, float share) {
    if (displayWidth <= 0 || displayHeight <= 0) return want;
    const float maxW = displayWidth * share, maxH = displayHeight * share;
    const float k = std::min({1.f, maxW / static_cast<float>(want.width), maxH / static_cast<float>(want.height)});
    if (k >= 1.f) return want;  // it fits: a small window stays as small as it was asked for
    // The minimum wins over the share: 1280 x 720 on 300 x 200 at 0.9 gives k of about 0.21, so
    // 270 x 151 becomes 320 x 180, larger than the display.
    want.width = std::max(kMinWidth, static_cast<int>(static_cast<float>(want.width) * k));
    want.height = std::max(kMinHeight, static_cast<int>(static_cast<float>(want.height) * k));
    return want;
}

}  // namespace platform::sdl
