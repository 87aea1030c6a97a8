// A long burst of back-to-back writes, then the next start (bench/results-store.md).
//
// A child process opens a fresh store, makes 100,000 writes as fast as it can (200 keys, like a
// tool or a runaway loop), notes the largest size the write-ahead log reached and the time of
// each write, and is killed (SIGKILL) with the store open, as the platform kills a game. The
// parent then times the next start, open and first acknowledged write, of that store against
// the same on a fresh store, interleaved, in the same run. The last row is a clean close after
// the same burst (the log is folded into the file there).
//
//   bench_store_burst [writes] [rounds]    (defaults 100000 and 3)
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/sqlite_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

struct Burst {
    double largestLogMiB = 0;
    double p50us = 0;
    double p99us = 0;
    double maxus = 0;
    int over2ms = 0;  ///< writes that stalled the game thread longer than 2 ms
};

fs::path scratch() {
    std::string pattern = (fs::temp_directory_path() / "busgame-burst-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

template <class SetInt>
Burst burst(SetInt&& setInt, const fs::path& file, int writes) {
    const fs::path wal = file.string() + "-wal";
    std::vector<double> us;
    us.reserve(static_cast<size_t>(writes));
    uintmax_t largest = 0;
    std::vector<std::string> keys;
    for (int k = 0; k < 200; ++k) keys.push_back("Key" + std::to_string(k));
    for (int i = 0; i < writes; ++i) {
        const auto start = Clock::now();
        setInt(keys[static_cast<size_t>(i % 200)], i);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        std::error_code ec;
        largest = std::max(largest, fs::file_size(wal, ec));
    }
    std::sort(us.begin(), us.end());
    const int over = static_cast<int>(us.end() - std::upper_bound(us.begin(), us.end(), 2000.0));
    return {static_cast<double>(largest) / (1 << 20), us[us.size() / 2], us[us.size() * 99 / 100], us.back(), over};
}

Burst burst(platform::Store& store, const fs::path& file, int writes) {
    return burst([&](const std::string& key, int value) { store.setInt(key, value); }, file, writes);
}

/// The floor: a raw connection with the store's file settings and SQLite's own automatic
/// checkpoints (every 1000 log pages, inside the write that crosses them).
Burst rawBurst(const fs::path& file, int writes) {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v3(db,
                       "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    Burst b = burst(
        [&](const std::string& key, int value) {
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, value);
            if (sqlite3_step(upsert) != SQLITE_DONE) std::abort();
            sqlite3_reset(upsert);
        },
        file, writes);
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    return b;
}

/// Runs the burst in a child that is killed with the store open; returns what it measured.
Burst killedBurst(const fs::path& dir, int writes) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        auto store = platform::openSqliteStore(dir / platform::kStoreFileName);
        Burst b = burst(*store, dir / platform::kStoreFileName, writes);
        if (::write(fds[1], &b, sizeof b) != sizeof b) std::abort();
        ::raise(SIGKILL);
    }
    ::close(fds[1]);
    Burst b;
    if (::read(fds[0], &b, sizeof b) != sizeof b) std::abort();
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return b;
}

/// Opening the store in `dir` and its first acknowledged write, in milliseconds.
double firstWrite(const fs::path& dir) {
    const auto start = Clock::now();
    auto store = platform::openSqliteStore(dir / platform::kStoreFileName);
    store->setInt("Gold", 1);
    const double ms = msSince(start);
    store.reset();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    platform::setLogSink([](const platform::LogLine&) {});
    const int writes = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    std::printf("%d back-to-back writes per burst, %d rounds\n", writes, rounds);
    std::printf("round | largest log | write p50 / p99 / max (writes over 2 ms) | next start: after burst | fresh store | ratio\n");
    for (int r = 1; r <= rounds; ++r) {
        const fs::path killed = scratch();
        const Burst b = killedBurst(killed, writes);
        const fs::path fresh1 = scratch();
        const fs::path fresh2 = scratch();
        const double freshA = firstWrite(fresh1);
        const double after = firstWrite(killed);
        const double freshB = firstWrite(fresh2);
        const double fresh = (freshA + freshB) / 2;
        std::printf("%d | %.2f MiB | %.1f / %.1f / %.0f us (%d) | %.2f ms | %.2f ms (%.2f, %.2f) | %.2f\n", r,
                    b.largestLogMiB, b.p50us, b.p99us, b.maxus, b.over2ms, after, fresh, freshA, freshB, after / fresh);
        for (const auto& d : {killed, fresh1, fresh2}) fs::remove_all(d);
    }
    const fs::path raw = scratch();
    const Burst floor = rawBurst(raw / platform::kStoreFileName, writes);
    std::printf("raw SQLite, same burst: largest log %.2f MiB, write p50 / p99 / max %.1f / %.1f / %.0f us (%d over 2 ms)\n",
                floor.largestLogMiB, floor.p50us, floor.p99us, floor.maxus, floor.over2ms);
    fs::remove_all(raw);
    const fs::path dir = scratch();
    {
        auto store = platform::openSqliteStore(dir / platform::kStoreFileName);
        const Burst b = burst(*store, dir / platform::kStoreFileName, writes);
        const auto start = Clock::now();
        store.reset();
        std::printf("clean close after a burst (largest log %.2f MiB): %.2f ms\n", b.largestLogMiB, msSince(start));
    }
    fs::remove_all(dir);
}
