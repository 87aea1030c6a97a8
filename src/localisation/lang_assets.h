#pragma once
// Language tables by name: assets/lang/index.json maps a table's name to its file in that folder,
// so a scene names a table and never a path.
#include <optional>
#include <string>
#include <string_view>

namespace localisation {

/// The whole text of the table called `name`, or nullopt with `error` saying which file or entry
/// is missing or malformed.
std::optional<std::string> loadLangTableText(std::string_view name, std::string& error);

}  // namespace localisation
