#include "localisation/lang_assets.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine.h"

namespace localisation {

namespace {

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

}  // namespace

std::optional<std::string> loadLangTableText(std::string_view name, std::string& error) {
    const std::filesystem::path folder = platform::Engine::current().assetsDir() / "lang";
    const std::filesystem::path indexPath = folder / "index.json";
    std::optional<std::string> indexText = readFile(indexPath);
    if (!indexText) {
        error = indexPath.string() + ": cannot be read";
        return std::nullopt;
    }
    nlohmann::json index = nlohmann::json::parse(*indexText, nullptr, false);
    if (index.is_discarded() || !index.is_object() || !index.contains("tables") || !index["tables"].is_object()) {
        error = indexPath.string() + ": not an object with a \"tables\" object";
        return std::nullopt;
    }
    const nlohmann::json& tables = index["tables"];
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
    std::optional<std::string> text = readFile(folder / file);
    if (!text) error = (folder / file).string() + ": cannot be read (table \"" + std::string(name) + "\")";
    return text;
}

}  // namespace localisation
