// Opening the store file: recovery from a damaged or missing file, and the backup kept after
// every good open.
#include <optional>
#include <system_error>

#include "platform/log.h"
#include "platform/sqlite/files.h"
#include "platform/sqlite/sqlite_store.h"
#include "platform/sqlite_store.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace sqlite;

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

/// Moves a damaged store file, with its log and journal, to "<file>.corrupt" (or
/// "<file>.N.corrupt" when that is taken), so that nothing of it is lost. The shared-memory index
/// is rebuilt from the log and is simply removed.
std::optional<fs::path> setAside(const fs::path& file, std::string& error) {
    fs::path aside = withSuffix(file, ".corrupt");
    for (int n = 2; present(aside); ++n) aside = withSuffix(file, "." + std::to_string(n) + ".corrupt");
    for (const char* part : {"-wal", "-journal", ""}) {
        fs::path from = withSuffix(file, part);
        if (!present(from)) continue;
        std::error_code ec;
        fs::rename(from, withSuffix(aside, part), ec);
        if (ec) {
            error = "cannot move " + from.string() + " aside: " + ec.message();
            return std::nullopt;
        }
    }
    std::error_code ec;
    fs::remove(withSuffix(file, "-shm"), ec);
    auto folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!syncPath(folder, error)) return std::nullopt;
    return aside;
}

/// Replaces the damaged `file` by its last good backup, or by a fresh store. False (logged) when
/// neither can be done; the damaged file is then left where it is.
bool recover(const fs::path& file, const fs::path& backup, const std::string& damage, StoreFile& opened) {
    opened = {};
    std::string error;
    std::string what = file.string() + (present(file) ? " could not be read (" + damage + ")" : " is missing");
    std::optional<fs::path> aside;
    if (present(file) || present(withSuffix(file, "-wal"))) {
        aside = setAside(file, error);
        if (!aside) {
            logError("Store", what + " and could not be kept aside (" + error + "); leaving it untouched");
            return false;
        }
        what += "; kept it as " + aside->string();
    }

    std::string backupProblem = "no backup";
    if (fileSize(backup) > 0) {
        if (!checkReadOnly(backup, error)) {
            backupProblem = "the backup could not be read either (" + error + ")";
            if (auto badBackup = setAside(backup, error)) backupProblem += "; kept it as " + badBackup->string();
        } else if (!copyDurably(backup, file, error)) {
            logError("Store", what + "; could not restore the backup (" + error + ")");
            return false;
        } else if (openStoreFile(file, opened, error) == OpenResult::Ok) {
            logWarning("Store", what + "; restored the last backup");
            return true;
        } else {
            logError("Store", what + "; the restored backup does not open (" + error + ")");
            return false;
        }
    }
    if (openStoreFile(file, opened, error) != OpenResult::Ok) {
        logError("Store", what + "; could not start a fresh store (" + error + ")");
        return false;
    }
    logWarning("Store", what + "; started a fresh store (" + backupProblem + ")");
    return true;
}

/// Copies the store, as it is now, to `backup`: written to a temporary name, synced, renamed.
void renewBackup(sqlite3* db, const fs::path& backup) {
    const fs::path tmp = withSuffix(backup, ".tmp");
    std::error_code ec;
    fs::remove(tmp, ec);
    std::string error;
    Statement vacuum(db, "VACUUM INTO ?1", false);
    const std::string target = tmp.string();
    if (vacuum) sqlite3_bind_text(vacuum.get(), 1, target.c_str(), -1, SQLITE_STATIC);
    if (!vacuum || vacuum.step() != SQLITE_DONE) {
        error = errorText(db);
    } else if (syncPath(tmp, error) && renameDurably(tmp, backup, error)) {
        return;
    }
    fs::remove(tmp, ec);
    logWarning("Store", "could not renew the backup " + backup.string() + " (" + error + ")");
}

}  // namespace

std::unique_ptr<Store> openSqliteStore(const fs::path& file) {
    const fs::path backup = withSuffix(file, ".bak");
    const bool backupHasData = fileSize(backup) > 0;
    std::string damage;
    StoreFile opened;
    if (fileSize(file) == 0 && backupHasData) {
        damage = "the file is empty";
    } else if (!present(file) && (backupHasData || present(withSuffix(file, "-wal")))) {
        // A log without its file must not be replayed onto a new one.
        damage = "the file is missing";
    } else {
        std::string error;
        switch (openStoreFile(file, opened, error)) {
            case OpenResult::Ok:
                break;
            case OpenResult::Damaged:
                damage = error;
                break;
            case OpenResult::Unavailable:
                logError("Store", "cannot open " + file.string() + " for writing (" + error + ")");
                return nullptr;
        }
    }
    if (!damage.empty() && !recover(file, backup, damage, opened)) return nullptr;
    renewBackup(opened.db.get(), backup);
    return std::make_unique<SqliteStore>(file, std::move(opened));
}

}  // namespace platform
