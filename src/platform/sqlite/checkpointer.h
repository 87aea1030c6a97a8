#pragma once
// Moves committed pages from the write-ahead log into the store file on a thread of its own, so
// that game writes rarely pay for a checkpoint. It has its own connection; a passive checkpoint
// never takes the write lock, so the game thread's writes go on while it runs.
//
// The log only starts again from its beginning when a write finds every page of it already
// copied. Under back-to-back writes that never happens (each write lands while a checkpoint is
// copying the last ones), so the log would grow without end and the next start would read all
// of it. Past kLogPageLimit the game thread therefore finishes the checkpoint itself, which
// costs that one write the pages the background has not copied yet and two syncs.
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
    /// Log size (in pages) at which a write waits for a complete checkpoint that rewinds the log:
    /// 768 pages of 4 KiB keep the log file near 3 MiB whatever the write rate.
    static constexpr int kLogPageLimit = 768;

    /// Opens its connection and starts the thread. When the connection cannot be opened it logs
    /// why and does nothing: checkpoints then only happen at flush.
    explicit Checkpointer(const std::filesystem::path& file);
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// Installs the commit hook on the game's connection that asks for checkpoints and keeps
    /// the log under kLogPageLimit.
    void watch(sqlite3* gameConnection);
    /// Asks for a checkpoint soon. Cheap; called on the game thread after a commit.
    void request();
    /// Waits for a running checkpoint to end and holds the next one back while the lock lives
    /// (a flush checkpoints on the game's connection).
    std::unique_lock<std::mutex> hold() { return std::unique_lock(work_); }

private:
    void run();
    /// On the game thread, after a commit: completes a checkpoint on the game's connection so
    /// that the next write starts the log again.
    void rewind(sqlite3* gameConnection);

    Db db_;
    std::mutex work_;  ///< held while a checkpoint runs
    std::mutex wake_;
    std::condition_variable wakeUp_;
    bool wanted_ = false;
    bool stop_ = false;
    bool rewindFailing_ = false;  ///< the last rewind failed (logged once); game thread only
    std::thread thread_;
};

}  // namespace platform::sqlite
