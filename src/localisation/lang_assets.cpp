#include "localisation/lang_assets.h"

#include "platform/engine.h"
#include "platform/json.h"

namespace localisation {

std::optional<std::string> loadLangTableText(std::string_view name, std::string& error) {
    const std::filesystem::path folder = platform::Engine::current().assetsDir() / "lang";
    const std::filesystem::path indexPath = folder / "index.json";
    std::string why;
    std::optional<nlohmann::json> index = platform::readJsonFile(indexPath, platform::file_cap::kList, why);
    if (!index) {
        error = indexPath.string() + ": " + why;
        return std::nullopt;
    }
    if (!index->is_object() || !index->contains("tables") || !(*index)["tables"].is_object()) {
        error = indexPath.string() + ": not an object with a \"tables\" object";
        return std::nullopt;
    }
    const nlohmann::json& tables = (*index)["tables"];
    auto it = tables.find(std::string(name));
    if (it == tables.end() || !it->is_string()) {
        error = indexPath.string() + ": no table named \"" + std::string(name) + "\"";
        return std::nullopt;
    }
    const std::filesystem::path file = it->get<std::string>();
    if (file.empty() || file.is_absolute() || file.has_parent_path()) {
        // Only files of this folder: an entry cannot reach elsewhere on the device.
        error = indexPath.string() + ": table \"" + std::string(name) + "\" must name a file of this folder";
        return std::nullopt;
    }
    std::optional<std::string> text = platform::readCappedFile(folder / file, platform::file_cap::kLangTable, why);
    if (!text) error = (folder / file).string() + " (table \"" + std::string(name) + "\"): " + why;
    return text;
}

}  // namespace localisation
