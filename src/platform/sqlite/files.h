#pragma once
// Durable file steps for the store's backups and recovery: a file or rename is only trusted
// once it and its folder have been synced.
#include <filesystem>
#include <string>

namespace platform::sqlite {

/// fsync of a file or a folder. False with `error` set when it fails.
bool syncPath(const std::filesystem::path& path, std::string& error);

/// Renames `from` to `to` (replacing it) and syncs the folder.
bool renameDurably(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

/// Copies `from` to `to` through "<to>.tmp": written, synced, then renamed over `to`.
bool copyDurably(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

/// Size of a regular file; -1 when it does not exist or cannot be read.
long long fileSize(const std::filesystem::path& path);

/// `path` with `suffix` appended to its file name ("save.db" + ".bak").
std::filesystem::path withSuffix(const std::filesystem::path& path, const std::string& suffix);

}  // namespace platform::sqlite
