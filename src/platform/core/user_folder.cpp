#include "platform/user_folder.h"

#include <cstdlib>

namespace platform {

namespace fs = std::filesystem;

namespace {

/// The variable's value when it is an absolute path, else empty.
fs::path absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !fs::path(value).is_absolute()) return {};
    return value;
}

}  // namespace

fs::path userFolder(const char* xdgVariable, const fs::path& underHome, const fs::path& fallbackHome) {
    if (fs::path xdg = absoluteVariable(xdgVariable); !xdg.empty()) return xdg / "busgame";
    fs::path home = absoluteVariable("HOME");
    if (home.empty() && fallbackHome.is_absolute()) home = fallbackHome;
    if (home.empty()) return {};
    return home / underHome / "busgame";
}

}  // namespace platform
