// Where the game's folders land for each state of the environment.
#include "platform/user_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scoped_variable.h"

namespace platform::testing {
namespace {

using testsupport::ScopedVariable;

// The sources are tried in order, and one that is unset, empty or relative is passed over. When
// none is absolute, the result is an empty path.
TEST(UserFolder, TakesTheAbsoluteXdgFolderThenTheAbsoluteHomeThenTheFallback) {
    struct Case {
        // An unset variable and an empty one are different states, so nullopt stands for the first
        // and "" for the second.
        std::optional<std::string> xdg, home;
        const char* fallback;
        const char* expected;
    };
    // The XDG folder gets only the game's name added, as in /data/me/busgame, while a home or
    // fallback folder gets .cache first, as in /home/player/.cache/busgame.
    const Case cases[] = {
        {"/data/me", "/home/player", "", "/data/me/busgame"},
        {"/data/me/", std::nullopt, "", "/data/me/busgame"},
        {std::nullopt, "/home/player", "/root", "/home/player/.cache/busgame"},
        {"", "/home/player", "", "/home/player/.cache/busgame"},
        {"relative/dir", "/home/player", "", "/home/player/.cache/busgame"},
        {std::nullopt, std::nullopt, "/var/lib/player", "/var/lib/player/.cache/busgame"},
        {std::nullopt, "", "/var/lib/player", "/var/lib/player/.cache/busgame"},
        {std::nullopt, "player", "/var/lib/player", "/var/lib/player/.cache/busgame"},
        {std::nullopt, "player", "", ""},
        {std::nullopt, std::nullopt, "relative", ""},
    };
    for (const Case& c : cases) {
        // Both variables are set for each case, so the machine's own environment cannot decide the
        // result.
        ScopedVariable xdg("XDG_CACHE_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(userFolder("XDG_CACHE_HOME", ".cache", c.fallback).lexically_normal(),
                  std::filesystem::path(c.expected).lexically_normal())
            << "XDG_CACHE_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)")
            << " fallback=" << c.fallback;
    }
}

}  // namespace
}  // namespace platform::testing
