#include "platform/sqlite/checkpointer.h"

#include "platform/log.h"

namespace platform::sqlite {

Checkpointer::Checkpointer(const std::filesystem::path& file) {
    std::string error;
    // A connection only learns that the file is in WAL mode (and so can checkpoint it) by
    // reading it once.
    if (openConnection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, db_, error) != OpenResult::Ok ||
        sqlite::run(db_.get(), "SELECT count(*) FROM sqlite_schema") != SQLITE_OK) {
        if (error.empty()) error = errorText(db_.get());
        logWarning("Store", "no background checkpoints for " + file.string() + " (" + error +
                                "); the log is folded in at flush only");
        db_.reset();
        return;
    }
    thread_ = std::thread([this] { run(); });
}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard lock(wake_);
        stop_ = true;
    }
    wakeUp_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void Checkpointer::watch(sqlite3* gameConnection) {
    sqlite3_wal_hook(
        gameConnection,
        [](void* self, sqlite3* db, const char*, int pages) {
            auto* checkpointer = static_cast<Checkpointer*>(self);
            if (pages >= kLogPageLimit) {
                checkpointer->rewind(db);
            } else if (pages >= kPagesBeforeCheckpoint) {
                checkpointer->request();
            }
            return SQLITE_OK;
        },
        this);
}

void Checkpointer::rewind(sqlite3* gameConnection) {
    std::lock_guard work(work_);
    // RESTART copies what is left, syncs, and makes sure no reader still needs the log, so the
    // next write starts it again from its beginning (and cuts the file to journal_size_limit).
    int rc = sqlite3_wal_checkpoint_v2(gameConnection, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    if (rc != SQLITE_OK && !rewindFailing_) {
        logWarning("Store", "could not fold the write-ahead log into the store file (" + errorText(gameConnection) +
                                "); trying again at the next write");
    }
    rewindFailing_ = rc != SQLITE_OK;
}

void Checkpointer::request() {
    if (!db_) return;
    {
        std::lock_guard lock(wake_);
        wanted_ = true;
    }
    wakeUp_.notify_one();
}

void Checkpointer::run() {
    for (;;) {
        {
            std::unique_lock lock(wake_);
            wakeUp_.wait(lock, [this] { return wanted_ || stop_; });
            if (stop_) return;
            wanted_ = false;
        }
        std::lock_guard work(work_);
        // A failure (disk full while the store file grows) leaves the pages in the log, which
        // stays valid; the next request or the flush tries again.
        sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

}  // namespace platform::sqlite
