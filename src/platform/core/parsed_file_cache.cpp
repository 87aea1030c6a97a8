/*
 * Keeps one parsed JSON document per file path and shares it for as long as the file's size and
 * modification time stay the same. readSceneDocument wraps the capped file read in a callback and
 * hands it to get, or parses directly when it has no cache. The mutex covers the entry map and the
 * parse counter.
 */
#include "platform/parsed_file_cache.h"

#include <system_error>

#include "internal.h"

namespace platform {

std::shared_ptr<const ParsedFileCache::Json> ParsedFileCache::get(const std::filesystem::path& file, const std::function<Json()>& parse) {
    std::error_code ec;
    const std::string key = std::filesystem::absolute(file, ec).lexically_normal().string();
    // Size and time are taken before the parse, so a file rewritten meanwhile is stored under its
    // old stamp and parsed again on the next get.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    const bool known = !ec;
    const std::filesystem::file_time_type modified = known ? std::filesystem::last_write_time(file, ec) : std::filesystem::file_time_type{};
    if (known && !ec) {
        std::lock_guard lock(mutex_);
        if (auto it = entries_.find(key); it != entries_.end() && it->second.size == size && it->second.modified == modified)
            return it->second.doc;
    }
    // Parsed outside the lock: a background load parsing one file does not hold up another's.
    auto doc = std::make_shared<const Json>(parse());
    std::lock_guard lock(mutex_);
    ++parses_;
    // Two threads that miss together both parse, and the later one's document stays in the map.
    if (known && !ec) entries_[key] = Entry{size, modified, doc};
    return doc;
}

int ParsedFileCache::parses() const {
    std::lock_guard lock(mutex_);
    return parses_;
}

std::shared_ptr<const Json> readSceneDocument(ParsedFileCache* cache, const std::filesystem::path& file, const std::string& label,
                                              std::uintmax_t cap) {
    auto parse = [&] { return readJsonFile(file, label, cap); };
    if (!cache) return std::make_shared<const Json>(parse());
    return cache->get(file, parse);
}

}  // namespace platform
