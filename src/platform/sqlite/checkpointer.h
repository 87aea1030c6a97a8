#pragma once
// Moves committed pages from the write-ahead log into the store file on a thread of its own, so
// that no game write ever pays for a checkpoint. It has its own connection; a passive checkpoint
// never takes the write lock, so the game thread's writes go on while it runs.
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/sqlite/connection.h"

namespace platform::sqlite {

class Checkpointer {
public:
    /// Log size (in pages) from which a checkpoint is asked for.
    static constexpr int kPagesBeforeCheckpoint = 64;

    /// Opens its connection and starts the thread. When the connection cannot be opened it logs
    /// why and does nothing: checkpoints then only happen at flush.
    explicit Checkpointer(const std::filesystem::path& file);
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// Installs the commit hook on the game's connection that asks for checkpoints.
    void watch(sqlite3* gameConnection);
    /// Asks for a checkpoint soon. Cheap; called on the game thread after a commit.
    void request();
    /// Waits for a running checkpoint to end and holds the next one back while the lock lives
    /// (a flush checkpoints on the game's connection).
    std::unique_lock<std::mutex> hold() { return std::unique_lock(work_); }

private:
    void run();

    Db db_;
    std::mutex work_;  ///< held while a checkpoint runs
    std::mutex wake_;
    std::condition_variable wakeUp_;
    bool wanted_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace platform::sqlite
