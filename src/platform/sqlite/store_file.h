#pragma once
// The store's file format and the checks a file passes before the game trusts it.
//
// One table, kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID; the untyped value column keeps what
// was written: INTEGER reads as int, REAL as float, TEXT as string. The file is kept in WAL mode
// with synchronous=NORMAL (each commit survives the game being killed), and automatic
// checkpoints off (see checkpointer.h).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/sqlite/connection.h"
#include "platform/store.h"

namespace platform::sqlite {

inline constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID";
inline constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
inline constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";

using StoreValues = std::vector<std::pair<std::string, StoreValue>>;

/// An open, checked store file and everything in it.
struct StoreFile {
    Db db;
    StoreValues values;
};

/// Opens `file` for writing (creating it), runs quick_check, sets the journal up, makes sure the
/// table is there with the layout the statements need, and reads every value.
OpenResult openStoreFile(const std::filesystem::path& file, StoreFile& out, std::string& error);

/// Checks a file without writing anything to it (a backup before it is restored).
bool checkReadOnly(const std::filesystem::path& file, std::string& error);

/// Whatever values can be read from `file` without writing anything next to it (a store on a
/// read-only folder). Empty when nothing can be read.
StoreValues readSnapshot(const std::filesystem::path& file);

}  // namespace platform::sqlite
