#include "platform/sqlite/connection.h"

#include <utility>

namespace platform::sqlite {

Statement::Statement(sqlite3* db, std::string_view sql, bool kept) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), kept ? SQLITE_PREPARE_PERSISTENT : 0,
                           &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

bool isDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

std::string errorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

OpenResult openConnection(const std::filesystem::path& file, int flags, Db& out, std::string& error) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        error = errorText(db.get());
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    // A store file is data from disk, never trusted code: no schema-defined functions or
    // triggers with side effects, no writes to the schema tables, no extensions.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // Only another program holding the file waits here; our own two connections never block
    // each other (the checkpointer does not take the write lock).
    sqlite3_busy_timeout(db.get(), 100);
    out = std::move(db);
    return OpenResult::Ok;
}

int run(sqlite3* db, std::string_view sql, std::string* firstColumn) {
    Statement s(db, sql, false);
    if (!s) return sqlite3_errcode(db);
    int rc = s.step();
    if (rc == SQLITE_ROW && firstColumn) {
        const unsigned char* text = sqlite3_column_text(s.get(), 0);
        *firstColumn = text ? reinterpret_cast<const char*>(text) : "";
    }
    while (rc == SQLITE_ROW) rc = s.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace platform::sqlite
