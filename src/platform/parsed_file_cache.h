#pragma once
// Scene and resource files parsed once and shared by the engines of one process.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace platform {

/// Parsed scene and resource files, kept read-only for every engine whose EngineConfig::parsedFiles
/// holds this cache. A file whose size or modification time has changed since it was parsed is read
/// again; a file that cannot be read or parsed is never kept, so each load reports its own error.
/// Meant for a process that loads the same scenes over and over (the level tests play each level
/// through the first scene, the menu and a driving scene of several megabytes); the game leaves it
/// unset, since a parsed scene holds many times the memory of its file. Safe to use from the
/// threads of background loads.
class ParsedFileCache {
public:
    using Json = nlohmann::json;

    /// The document of `file`: the one kept from an earlier call when the file is unchanged, else
    /// the one `parse` returns (which may throw; nothing is then kept).
    std::shared_ptr<const Json> get(const std::filesystem::path& file, const std::function<Json()>& parse);

    /// Files parsed through this cache so far (a file read again after a change counts again).
    int parses() const;

private:
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        std::shared_ptr<const Json> doc;
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    int parses_ = 0;
};

}  // namespace platform
