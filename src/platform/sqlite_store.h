#pragma once
// The player's save store on disk (SQLite). Game code asks for openPlayerStore() once at start.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/store.h"

namespace platform {

/// The store file inside a data folder.
inline constexpr const char* kStoreFileName = "save.db";

/// Opens (or creates) the store in `file`. A file that cannot be read is kept aside as
/// "<file>.corrupt" and the last good backup ("<file>.bak") is restored, or a fresh store is
/// started when there is none; a log line says which. After a good open the backup is renewed.
/// Returns null (with a log line) only when the file cannot be opened for writing at all.
std::unique_ptr<Store> openSqliteStore(const std::filesystem::path& file);

/// $XDG_DATA_HOME/busgame, or ~/.local/share/busgame when it is unset or not absolute (the home
/// from the password entry when HOME is unset or not absolute); see userFolder().
std::filesystem::path defaultDataDir();

/// The store in `dataDir` (default: defaultDataDir()), creating the folder. Never fails: when
/// nothing can be opened for writing it logs why and returns an in-memory store that starts with
/// whatever of the save could still be read, so the game runs on without saving.
std::unique_ptr<Store> openPlayerStore(std::optional<std::filesystem::path> dataDir = std::nullopt);

/// openPlayerStore() on a thread of its own, so that the caller can go on (open the window) while
/// the file is checked and its backup renewed. Returns at once; the store's first use waits for
/// the opening to end, and so does its destruction. Its log lines come from that thread.
std::unique_ptr<Store> openPlayerStoreInBackground(std::optional<std::filesystem::path> dataDir = std::nullopt);

}  // namespace platform
