#include "platform/sqlite/store_file.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/log.h"

namespace platform::sqlite {
namespace {

OpenResult failure(sqlite3* db, int rc, std::string& error) {
    error = errorText(db);
    return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
}

OpenResult quickCheck(sqlite3* db, std::string& error) {
    std::string verdict;
    int rc = run(db, "PRAGMA quick_check", &verdict);
    if (rc != SQLITE_OK) return failure(db, rc, error);
    if (verdict != "ok") {
        error = verdict;
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

/// Reads every row. Values the game cannot read (blobs, NULLs, integers beyond 32 bits,
/// non-text keys) are logged and left in the file untouched.
OpenResult loadValues(sqlite3* db, const std::filesystem::path& file, StoreValues& values, std::string& error) {
    Statement select(db, "SELECT key, value FROM kv", false);
    int rc;
    if (!select) {
        rc = sqlite3_errcode(db);
        if (rc == SQLITE_ERROR) {
            error = "no readable kv table: " + errorText(db);
            return OpenResult::Damaged;
        }
        return failure(db, rc, error);
    }
    while ((rc = select.step()) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            logWarning("Store", file.string() + ": a key that is not text is left unread");
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        StoreValue value;
        switch (sqlite3_column_type(s, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(s, 1);
                if (v >= INT_MIN && v <= INT_MAX) value = static_cast<int>(v);
                break;
            }
            case SQLITE_FLOAT: {
                double v = sqlite3_column_double(s, 1);
                value = v > FLT_MAX ? HUGE_VALF : v < -FLT_MAX ? -HUGE_VALF : static_cast<float>(v);
                break;
            }
            case SQLITE_TEXT:
                value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                    static_cast<size_t>(sqlite3_column_bytes(s, 1)));
                break;
            default:
                break;
        }
        if (std::holds_alternative<std::monostate>(value)) {
            logWarning("Store", file.string() + ": \"" + key + "\" holds a value that is not a 32-bit int, a float "
                                                               "or a string; left unread");
            continue;
        }
        values.emplace_back(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) return failure(db, rc, error);
    return OpenResult::Ok;
}

/// Opens `target` (the file or a URI naming it) without writing, checks and reads it.
OpenResult readAll(const std::filesystem::path& target, int flags, const std::filesystem::path& file, StoreValues& values,
                   std::string& error) {
    Db db;
    OpenResult result = openConnection(target, flags | SQLITE_OPEN_NOMUTEX, db, error);
    if (result == OpenResult::Ok) result = quickCheck(db.get(), error);
    if (result == OpenResult::Ok) result = loadValues(db.get(), file, values, error);
    return result;
}

std::string immutableUri(const std::filesystem::path& file) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

}  // namespace

OpenResult openStoreFile(const std::filesystem::path& file, StoreFile& out, std::string& error) {
    Db db;
    OpenResult result = openConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, db, error);
    if (result != OpenResult::Ok) return result;
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        error = "the file is read-only";
        return OpenResult::Unavailable;
    }
    // Checked before anything is written to it: setting the journal up touches the header.
    result = quickCheck(db.get(), error);
    if (result != OpenResult::Ok) return result;
    std::string tables;
    int rc = run(db.get(), "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", &tables);
    if (rc != SQLITE_OK) return failure(db.get(), rc, error);
    // A kv table made by something else may lack the columns or the key the upsert relies on.
    if (tables != "0" && !Statement(db.get(), kUpsert, false)) {
        error = "the kv table has another layout: " + errorText(db.get());
        return OpenResult::Damaged;
    }

    std::string mode;
    rc = run(db.get(), "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return failure(db.get(), rc, error);
    const bool wal = mode == "wal";
    if (!wal)
        logWarning("Store", file.string() + ": no write-ahead log here (journal " + mode + "); every write is fully synced");
    for (const char* pragma : {wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL",
                               "PRAGMA wal_autocheckpoint=0", "PRAGMA journal_size_limit=1048576"}) {
        rc = run(db.get(), pragma);
        if (rc != SQLITE_OK) return failure(db.get(), rc, error);
    }
    rc = run(db.get(), kCreateTable);
    if (rc != SQLITE_OK) return failure(db.get(), rc, error);
    StoreValues values;
    result = loadValues(db.get(), file, values, error);
    if (result != OpenResult::Ok) return result;
    // From here on the connection serves game writes, which must not stall the frame: another
    // program holding the lock makes a write fail at once, and it is retried with the next one.
    sqlite3_busy_timeout(db.get(), 1);
    out.db = std::move(db);
    out.values = std::move(values);
    return OpenResult::Ok;
}

bool checkReadOnly(const std::filesystem::path& file, std::string& error) {
    StoreValues values;
    return readAll(file, SQLITE_OPEN_READONLY, file, values, error) == OpenResult::Ok;
}

StoreValues readSnapshot(const std::filesystem::path& file) {
    StoreValues values;
    std::string error;
    if (readAll(file, SQLITE_OPEN_READONLY, file, values, error) == OpenResult::Ok) return values;
    // A store in WAL mode on a read-only folder can still be read as an immutable file (without
    // the log's latest commits, which cannot be reached there).
    values.clear();
    if (readAll(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, file, values, error) == OpenResult::Ok)
        return values;
    return {};
}

}  // namespace platform::sqlite
