/*
 * Finds a language table in two steps: readTableIndex yields the name-to-file map from index.json,
 * and readTable looks up one name in it and reads that file. Both report failure as nullopt plus a
 * message in error. loadLangTableText runs the steps for one name, while prepareKeyMatchers reads
 * the index once and walks all its entries to fill the caches of sortedLangTable and
 * KeyMatcher::shared.
 */
#include "localisation/lang_assets.h"

#include "localisation/key_matcher.h"
#include "localisation/lang_table.h"
#include "platform/engine.h"
#include "platform/json.h"

namespace localisation {

namespace {

/// The "tables" object of `folder`'s index.json, or nullopt with `error` saying why not.
std::optional<nlohmann::json> readTableIndex(const std::filesystem::path& folder, std::string& error) {
    const std::filesystem::path indexPath = folder / "index.json";
    std::string why;
    std::optional<nlohmann::json> index = platform::readJsonFile(indexPath, platform::file_cap::kList, why);
    if (!index) {
        error = indexPath.string() + ": " + why;
        return std::nullopt;
    }
    // The order matters: contains is asked before the non-const operator[], which would insert a
    // missing key instead of reporting it.
    if (!index->is_object() || !index->contains("tables") || !(*index)["tables"].is_object()) {
        error = indexPath.string() + ": not an object with a \"tables\" object";
        return std::nullopt;
    }
    return std::move((*index)["tables"]);
}

/// The text of the table `name` of the index `tables` read from `folder`, or nullopt with `error`.
std::optional<std::string> readTable(const std::filesystem::path& folder, const nlohmann::json& tables, std::string_view name,
                                     std::string& error) {
    const std::filesystem::path indexPath = folder / "index.json";
    auto it = tables.find(std::string(name));
    if (it == tables.end() || !it->is_string()) {
        error = indexPath.string() + ": no table named \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    const std::filesystem::path file = it->get<std::string>();
    // "tr.txt" passes, while "sub/tr.txt" and "../tr.txt" have a parent path and are refused.
    if (file.empty() || file.is_absolute() || file.has_parent_path()) {
        // Only files of this folder: an entry cannot reach elsewhere on the device.
        error = indexPath.string() + ": table \"" + std::string(name) + "\" must name a file of this folder";
        return std::nullopt;
    }
    std::string why;
    std::optional<std::string> text = platform::readCappedFile(folder / file, platform::file_cap::kLangTable, why);
    if (!text) error = (folder / file).string() + " (table \"" + std::string(name) + "\"): " + why;
    return text;
}

}  // namespace

std::optional<std::string> loadLangTableText(std::string_view name, std::string& error) {
    // Needs a current engine for the assets folder; the overload below takes the folder instead.
    return loadLangTableText(platform::Engine::current().assetsDir(), name, error);
}

std::optional<std::string> loadLangTableText(const std::filesystem::path& assetsDir, std::string_view name, std::string& error) {
    const std::filesystem::path folder = assetsDir / "lang";
    const std::optional<nlohmann::json> tables = readTableIndex(folder, error);
    if (!tables) return std::nullopt;
    return readTable(folder, *tables, name, error);
}

void prepareKeyMatchers(const std::filesystem::path& assetsDir) {
    std::string error;
    const std::filesystem::path folder = assetsDir / "lang";
    const std::optional<nlohmann::json> tables = readTableIndex(folder, error);
    if (!tables) return;
    for (const auto& entry : tables->items()) {
        const std::optional<std::string> text = readTable(folder, *tables, entry.key(), error);
        // One unreadable table does not stop the others from being prepared.
        if (!text) continue;
        try {
            // The result is dropped because the caches keep it. The parsed rows live until the end
            // of this statement, so the key views stay valid while shared() copies them. A
            // component that later loads the same text gets the same cached rows, hence the same
            // key order, and finds this matcher.
            KeyMatcher::shared(keysOf(*sortedLangTable(*text)));
        } catch (const LangTableError&) {
            // Reported by the component that reads it.
        }
    }
}

}  // namespace localisation
