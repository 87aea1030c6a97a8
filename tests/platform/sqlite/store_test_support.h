#pragma once
// Helpers for the SQLite store's tests: scratch folders, a small tmpfs to fill or freeze, and a
// connection of our own to look at the file the way another program would.
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sqlite_store.h"
#include "platform/store.h"

namespace platform::testing {

namespace fs = std::filesystem;

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "busgame-store-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

/// A tmpfs of `size` mounted on a fresh folder while alive (root only). Unmounted in every case.
class SmallTmpfs {
public:
    explicit SmallTmpfs(std::string size) : options_("size=" + std::move(size)) {
        mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options_.c_str()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const fs::path& path() const { return dir_.path(); }
    /// Makes the file system read-only or writable again; false when the kernel refuses.
    bool setReadOnly(bool readOnly) {
        unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", dir_.path().c_str(), "tmpfs", flags, options_.c_str()) == 0;
    }

private:
    TempDir dir_;
    std::string options_;
    bool mounted_ = false;
};

#define SKIP_UNLESS_MOUNTED(fs)                                                                      \
    if (!(fs).mounted())                                                                             \
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root and mount rights); this case is not run"

/// A plain SQLite connection to a store file, opened the way another program would.
class RawDb {
public:
    explicit RawDb(const fs::path& file, int flags = SQLITE_OPEN_READWRITE) {
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
        if (db_) sqlite3_busy_timeout(db_, 2000);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    explicit operator bool() const { return db_ != nullptr; }
    sqlite3* get() const { return db_; }

    /// Runs `sql` with text parameters ?1, ?2, ...; the first column of every row, as text
    /// ("<null>" for NULL), or {"<error: ...>"} when it fails.
    std::vector<std::string> column(const std::string& sql, const std::vector<std::string>& params = {}) const {
        sqlite3_stmt* s = nullptr;
        if (!db_ || sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return {"<error: " + std::string(db_ ? sqlite3_errmsg(db_) : "not open") + ">"};
        }
        for (size_t i = 0; i < params.size(); ++i)
            sqlite3_bind_text(s, static_cast<int>(i + 1), params[i].c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::string> out;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(s, 0);
            out.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
        }
        if (rc != SQLITE_DONE) out = {"<error: " + std::string(sqlite3_errmsg(db_)) + ">"};
        sqlite3_finalize(s);
        return out;
    }
    /// The first value of `sql`, or "" when it gives no row.
    std::string one(const std::string& sql, const std::vector<std::string>& params = {}) const {
        auto rows = column(sql, params);
        return rows.empty() ? std::string() : rows.front();
    }
    /// The stored value of `key` as text, or "<missing>".
    std::string value(const std::string& key) const {
        auto rows = column("SELECT value FROM kv WHERE key = ?1", {key});
        return rows.empty() ? "<missing>" : rows.front();
    }
    bool exec(const std::string& sql) const {
        return db_ && sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

private:
    sqlite3* db_ = nullptr;
};

inline fs::path withWal(const fs::path& file) { return fs::path(file.string() + "-wal"); }

/// Opens only the store file itself, ignoring its write-ahead log: what a checkpoint has put there.
inline std::string valueInMainFile(const fs::path& file, const std::string& key) {
    RawDb db("file:" + file.string() + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    return db.value(key);
}

inline std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace platform::testing
