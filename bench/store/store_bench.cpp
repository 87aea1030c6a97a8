// The save store against raw SQLite and a plain map, in one run (wall times vary between runs
// here; compare the rows of one run). The store file lives in a fresh folder under $TMPDIR.
//
//   set int:        store.setInt vs a raw prepared upsert (WAL, synchronous=NORMAL), 3000 writes;
//                   p50 and the worst single write (the game thread's stall) per row.
//   get int:        store.getInt through the cache vs std::unordered_map::find, 200 keys.
//   string array:   a 90-element array (count + elements) in one transaction vs the same raw.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/sqlite_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Both set-int rows run exactly this many iterations, so their percentiles and worst case come
// from samples of equal size.
constexpr int kWrites = 3000;
constexpr int kArray = 90;

// Declare it before the store or connection that uses it: locals are destroyed in reverse order,
// so the database is closed before its folder is removed.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp replaces the X characters in place, so it needs a mutable buffer, and the path
        // is read from that buffer afterwards.
        std::string pattern = (fs::temp_directory_path() / "busgame-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    }
    ~ScratchDir() {
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path file() const { return path_ / "save.db"; }

private:
    fs::path path_;
};

/// Per-iteration wall times, reported as p50 / p99 / max counters (microseconds).
class Timings {
public:
    template <class F>
    void time(F&& f) {
        auto start = Clock::now();
        f();
        // The clock is read before push_back runs, so growth of the vector never counts towards
        // the sample being stored.
        samples_.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    void report(benchmark::State& state) {
        // Without this, size() - 1 below would wrap around and back() would read an empty vector.
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        // Takes the sorted sample at the truncated rank, without interpolation: with 3000 samples,
        // 0.5 gives index 1499 (from 1499.5) and 0.99 gives index 2969.
        auto at = [&](double q) { return samples_[static_cast<size_t>(q * static_cast<double>(samples_.size() - 1))]; };
        state.counters["p50_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = samples_.back();
    }

private:
    std::vector<double> samples_;
};

/// A raw connection set up the way the store sets its own (WAL, synchronous=NORMAL), with
/// SQLite's default automatic checkpoints.
class RawStore {
public:
    explicit RawStore(const fs::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(db_,
                           "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                           "excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        // IMMEDIATE takes the write lock at BEGIN rather than at the first upsert.
        sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr);
        sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr);
    }
    ~RawStore() {
        // Statements are finalized first because sqlite3_close refuses to close a connection that
        // still has prepared statements.
        sqlite3_finalize(upsert_);
        sqlite3_finalize(begin_);
        sqlite3_finalize(commit_);
        sqlite3_close(db_);
    }
    void setInt(const std::string& key, int value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, value);
        step(upsert_);
    }
    // SQLITE_STATIC makes SQLite keep the caller's pointers instead of copying, so key and value
    // must stay alive until step returns. A temporary argument does, as it lives to the end of the
    // calling expression.
    void setString(const std::string& key, const std::string& value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        step(upsert_);
    }
    void begin() { step(begin_); }
    void commit() { step(commit_); }

private:
    // Runs a statement that returns no rows and aborts on any other outcome, so a failed write
    // can't pass as a fast one. The reset lets the statement run again, and clearing the bindings
    // drops the pointers to the caller's strings.
    static void step(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) std::abort();
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
};

std::vector<std::string> arrayKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kArray; ++i) keys.push_back("Levels_" + std::to_string(i));
    return keys;
}

void SetInt_Store(benchmark::State& state) {
    ScratchDir dir;
    auto store = platform::openSqliteStore(dir.file());
    Timings timings;
    int i = 0;
    for (auto _ : state) timings.time([&] { store->setInt("Gold", ++i); });
    timings.report(state);
}

void SetInt_RawUpsert(benchmark::State& state) {
    ScratchDir dir;
    RawStore raw(dir.file());
    // Built once outside the timed lambda, as passing a literal would construct a std::string on
    // every write.
    const std::string key = "Gold";
    Timings timings;
    int i = 0;
    for (auto _ : state) timings.time([&] { raw.setInt(key, ++i); });
    timings.report(state);
}

// Six fixed names plus 194 generated ones make 200. The trailing b keeps them distinct although b
// % 19 repeats: b = 1 gives BusMaterial1-0-1 and b = 20 gives BusMaterial1-0-20.
std::vector<std::string> gameKeys() {
    std::vector<std::string> keys = {"Gold", "Pearl", "GoldRate", "CurrentBus", "QualityLevel", "Levels_count"};
    for (int b = 0; keys.size() < 200; ++b) keys.push_back("BusMaterial" + std::to_string(b % 19) + "-0-" + std::to_string(b));
    return keys;
}

void GetInt_Store(benchmark::State& state) {
    ScratchDir dir;
    auto store = platform::openSqliteStore(dir.file());
    const auto keys = gameKeys();
    {
        platform::StoreTransaction t(*store);
        for (size_t k = 0; k < keys.size(); ++k) store->setInt(keys[k], static_cast<int>(k));
    }
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(keys[k]));
        // Wraps by comparison, which spares the measured loop a division; the map row does the
        // same, so the overhead matches.
        if (++k == keys.size()) k = 0;
    }
}

void GetInt_UnorderedMap(benchmark::State& state) {
    const auto keys = gameKeys();
    std::unordered_map<std::string, int> map;
    for (size_t k = 0; k < keys.size(); ++k) map[keys[k]] = static_cast<int>(k);
    size_t k = 0;
    for (auto _ : state) {
        auto it = map.find(keys[k]);
        benchmark::DoNotOptimize(it == map.end() ? 0 : it->second);
        if (++k == keys.size()) k = 0;
    }
}

void StringArray90_Store(benchmark::State& state) {
    ScratchDir dir;
    auto store = platform::openSqliteStore(dir.file());
    const auto keys = arrayKeys();
    Timings timings;
    int round = 0;
    for (auto _ : state) {
        // The round number changes every element's value each time, so no round rewrites the
        // strings already stored. The stamp is built before timing starts, but joining it to each
        // key is timed, here and in the raw row alike.
        const std::string stamp = "level-" + std::to_string(++round) + "-";
        timings.time([&] {
            platform::StoreTransaction t(*store);
            // The count alternates so that it changes too: 91 in round 1, 90 in round 2. The
            // elements written stay at 90.
            store->setInt("Levels_count", kArray + (round & 1));
            for (int i = 0; i < kArray; ++i) store->setString(keys[static_cast<size_t>(i)], stamp + keys[static_cast<size_t>(i)]);
        });
    }
    timings.report(state);
}

void StringArray90_Raw(benchmark::State& state) {
    ScratchDir dir;
    RawStore raw(dir.file());
    const auto keys = arrayKeys();
    const std::string countKey = "Levels_count";
    Timings timings;
    int round = 0;
    for (auto _ : state) {
        const std::string stamp = "level-" + std::to_string(++round) + "-";
        timings.time([&] {
            // One explicit transaction spans the 91 upserts; without it each would commit on its
            // own.
            raw.begin();
            raw.setInt(countKey, kArray + (round & 1));
            for (int i = 0; i < kArray; ++i) raw.setString(keys[static_cast<size_t>(i)], stamp + keys[static_cast<size_t>(i)]);
            raw.commit();
        });
    }
    timings.report(state);
}

}  // namespace

BENCHMARK(SetInt_Store)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(SetInt_RawUpsert)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);
// The two read rows set no iteration count, so the library chooses one long enough to average such
// short calls.
BENCHMARK(GetInt_Store);
BENCHMARK(GetInt_UnorderedMap);
BENCHMARK(StringArray90_Store)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StringArray90_Raw)->Iterations(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Installed before any benchmark opens a store, so log lines are dropped rather than printed
    // among the results.
    platform::setLogSink([](const platform::LogLine&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
