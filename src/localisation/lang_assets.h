#pragma once
// Language tables by name: assets/lang/index.json maps a table's name to its file in that folder,
// so a scene names a table and never a path.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace localisation {

/// The whole text of the table called `name`, or nullopt with `error` saying which file or entry
/// is missing or malformed.
std::optional<std::string> loadLangTableText(std::string_view name, std::string& error);
/// The same from the assets folder `assetsDir` (no engine needed: any thread).
std::optional<std::string> loadLangTableText(const std::filesystem::path& assetsDir, std::string_view name, std::string& error);

/// Builds the shared key matcher of every table in `assetsDir`'s language index as the language
/// components will ask for it, so that a scene's first frame finds them built (any thread; a
/// table that cannot be read or parsed is left out: the component that reads it reports why).
void prepareKeyMatchers(const std::filesystem::path& assetsDir);

}  // namespace localisation
