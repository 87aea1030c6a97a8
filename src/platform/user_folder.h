#pragma once
// The game's folders in the player's home, found the way desktop programs agree on.
#include <filesystem>

namespace platform {

/// "$<xdgVariable>/busgame" when that variable holds an absolute path, else
/// "<home>/<underHome>/busgame", where home is $HOME when it is absolute and otherwise
/// `fallbackHome`; empty when neither home is absolute. Relative values are ignored, as the
/// base-directory convention asks (a relative folder would move with the working folder).
/// Example: userFolder("XDG_CACHE_HOME", ".cache") is ~/.cache/busgame by default.
std::filesystem::path userFolder(const char* xdgVariable, const std::filesystem::path& underHome,
                                 const std::filesystem::path& fallbackHome = {});

}  // namespace platform
