#pragma once
// Small RAII wrappers over the SQLite C API, and the settings every store connection gets.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform::sqlite {

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

/// A prepared statement kept for the connection's lifetime. Bound parameters only.
class Statement {
public:
    Statement() = default;
    /// `kept`: prepared once and used for the connection's lifetime (a hint to SQLite).
    Statement(sqlite3* db, std::string_view sql, bool kept = true);
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept;
    ~Statement() { sqlite3_finalize(stmt_); }

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    /// Steps once; returns the SQLite result code (SQLITE_ROW, SQLITE_DONE or an error).
    int step() { return sqlite3_step(stmt_); }
    /// Ready for the next use: reset and unbound.
    void clear() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

/// What opening a connection gave.
enum class OpenResult {
    Ok,
    Damaged,      ///< the file is there but is not a readable store
    Unavailable,  ///< cannot be opened for writing (folder, permissions, locks, I/O)
};

/// True for result codes that mean the file's content is bad rather than the file unreachable.
bool isDamage(int rc);

/// The connection's last error, "database disk image is malformed" style.
std::string errorText(sqlite3* db);

/// Opens `file` with the hardening every connection gets: DEFENSIVE mode, untrusted schema,
/// no extension loading, a short busy timeout. `flags` are SQLITE_OPEN_* flags.
OpenResult openConnection(const std::filesystem::path& file, int flags, Db& out, std::string& error);

/// Runs one statement that needs no parameters (pragmas, BEGIN). Returns the result code; the
/// first column of the first row, if any, goes to `firstColumn`.
int run(sqlite3* db, std::string_view sql, std::string* firstColumn = nullptr);

}  // namespace platform::sqlite
