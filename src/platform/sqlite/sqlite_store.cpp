/*
 * Puts an SQLite file behind the cached store: values already read from it fill the cache, and
 * batches of writes go back through statements prepared once. A batch passes from persist() to
 * apply() for binding and on to step(), which runs each statement and turns failures into text.
 * Checkpoints normally run on the checkpointer's thread, while sync() does a full one on this
 * connection.
 */
#include "platform/sqlite/sqlite_store.h"

#include <cstring>

#include "platform/log.h"

namespace platform::sqlite {

// The statements are prepared on db_, so db_ must stay declared before them; this also finalizes
// them before the connection closes.
SqliteStore::SqliteStore(std::filesystem::path file, StoreFile opened)
    : file_(std::move(file)),
      db_(std::move(opened.db)),
      upsert_(db_.get(), kUpsert),
      erase_(db_.get(), kDelete),
      begin_(db_.get(), "BEGIN IMMEDIATE"),
      commit_(db_.get(), "COMMIT"),
      rollback_(db_.get(), "ROLLBACK") {
    for (auto& [key, value] : opened.values) loadValue(std::move(key), std::move(value));
    checkpointer_ = std::make_unique<Checkpointer>(file_);
    checkpointer_->watch(db_.get());
}

SqliteStore::~SqliteStore() {
    // The hook holds a plain pointer to the checkpointer, so it is removed before that object
    // goes; the commits of the last save would otherwise call into freed memory.
    sqlite3_wal_hook(db_.get(), nullptr, nullptr);
    checkpointer_.reset();
    if (!persistPending())
        logError("Store", std::to_string(pendingCount()) + " values could not be saved to " + file_.string() +
                              " before closing and are lost");
}

bool SqliteStore::step(Statement& statement, std::string& error) {
    if (!statement) {
        error = "statement not prepared: " + errorText(db_.get());
        return false;
    }
    int rc = statement.step();
    bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    if (!ok) {
        error = errorText(db_.get());
        // Connections report extended codes, whose low byte is the primary one: SQLITE_IOERR_WRITE
        // is 778, and 778 & 0xff is 10, SQLITE_IOERR.
        const int kind = rc & 0xff;
        const bool fromTheSystem = kind == SQLITE_IOERR || kind == SQLITE_FULL || kind == SQLITE_CANTOPEN;
        if (int system = sqlite3_system_errno(db_.get()); fromTheSystem && system)
            error += std::string(": ") + std::strerror(system);
    }
    // Runs after failures too, so the statement can be used again and keeps no pointer into the
    // caller's write.
    statement.clear();
    return ok;
}

bool SqliteStore::apply(const Write& write, std::string& error) {
    // A write without a value is a delete, which binds only the key.
    const bool erase = std::holds_alternative<std::monostate>(write.value);
    Statement& s = erase ? erase_ : upsert_;
    if (!s) return step(s, error);
    // SQLITE_STATIC makes no copy of the text; `write` outlives the step that reads it, and step()
    // unbinds it afterwards.
    sqlite3_bind_text(s.get(), 1, write.key.data(), static_cast<int>(write.key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&write.value)) sqlite3_bind_int(s.get(), 2, *i);
    if (const float* f = std::get_if<float>(&write.value)) sqlite3_bind_double(s.get(), 2, *f);
    if (const std::string* t = std::get_if<std::string>(&write.value))
        sqlite3_bind_text(s.get(), 2, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
    return step(s, error);
}

bool SqliteStore::persist(std::span<const Write> batch, std::string& error) {
    // A single statement is a transaction by itself, so it needs no BEGIN or COMMIT.
    if (batch.size() == 1) return apply(batch.front(), error);
    bool ok = step(begin_, error);
    for (size_t i = 0; ok && i < batch.size(); ++i) ok = apply(batch[i], error);
    if (ok) ok = step(commit_, error);
    // Autocommit is on again when BEGIN failed or SQLite has already rolled back by itself, as it
    // may on a full disk; a ROLLBACK would then only fail.
    if (!ok && !sqlite3_get_autocommit(db_.get())) {
        std::string ignored;
        step(rollback_, ignored);
    }
    return ok;
}

void SqliteStore::sync() {
    // Declared outside the `if` so that the lock lasts through the checkpoint below.
    std::unique_lock<std::mutex> hold;
    if (checkpointer_) hold = checkpointer_->hold();
    // Syncs the log, copies it into the store file, syncs that, and empties the log.
    int rc = sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        logError("Store", "could not sync " + file_.string() + " (" + errorText(db_.get()) +
                              "); the saved values stay in its log");
}

}  // namespace platform::sqlite
