// The store against the game being killed: a child process saves in a loop, each save several
// keys stamped with one sequence number in one transaction, and reports every save the store has
// acknowledged through a pipe. The parent kills it with SIGKILL at a random moment, then checks
// the file: integrity "ok", every acknowledged save there, no save torn.
//
// BUSGAME_CRASH_RUNS sets the number of kills (default 50; the "long" ctest configuration runs
// 500: ctest -C long -L long).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>

#include "platform/log.h"
#include "platform/sqlite/store_test_support.h"
#include "support/kill_child.h"

namespace platform::testing {
namespace {

enum class Writer {
    Safe,             ///< the game's way: one transaction per save, acknowledged after it
    AckBeforeCommit,  ///< unsafe: acknowledges a save before writing it
    NoTransaction,    ///< unsafe: writes the keys of a save one by one
};

constexpr int kListMax = 5;

std::string nameFor(int seq) { return "save " + std::to_string(seq) + std::string(static_cast<size_t>(seq % 40) * 25, '.'); }

void writeSave(Store& store, int seq) {
    store.setInt("Crash_seq", seq);
    store.setInt("Crash_gold", seq * 7);
    store.setFloat("Crash_speed", static_cast<float>(seq % 4096) + 0.5f);
    store.setString("Crash_name", nameFor(seq));
    const int count = seq % kListMax + 1;
    store.setInt("Crash_list_count", count);
    for (int i = 0; i < count; ++i) store.setString("Crash_list_" + std::to_string(i), std::to_string(seq) + "/" + std::to_string(i));
}

[[noreturn]] void runWriter(const fs::path& file, int ackFd, Writer mode) {
    setLogSink([](const LogLine&) {});
    auto store = openSqliteStore(file);
    if (!store) _exit(3);
    for (int seq = store->getInt("Crash_seq") + 1;; ++seq) {
        if (mode == Writer::AckBeforeCommit && !testsupport::report(ackFd, seq)) _exit(4);
        {
            std::optional<StoreTransaction> transaction;
            if (mode != Writer::NoTransaction) transaction.emplace(*store);
            writeSave(*store, seq);
        }
        if (mode != Writer::AckBeforeCommit && !testsupport::report(ackFd, seq)) _exit(4);
        if (seq % 50 == 0) store->flush();
    }
}

/// Starts a writer, kills it after `delay`, and returns the last save it acknowledged (0: none).
/// -1 when the writer could not be started or died on its own. `fromFirstSave`: the delay counts
/// from the first acknowledged save instead of the start (on a slow disk the open alone can take
/// longer than any delay).
int killWriterAfter(const fs::path& file, Writer mode, std::chrono::microseconds delay, bool fromFirstSave = false) {
    return testsupport::killChildAfter([&](int ackFd) { runWriter(file, ackFd, mode); }, delay, fromFirstSave);
}

/// What is wrong with the file after a kill ("" when nothing): the integrity check, the last
/// acknowledged save missing, or a save whose keys disagree. `lastAck` is the newest save known
/// to be acknowledged, by this writer or an earlier one; `seq` gets the save the file holds.
std::string checkAfterKill(const fs::path& file, int lastAck, int& seq) {
    if (lastAck == 0 && !fs::exists(file)) return "";  // killed before the store made its file
    RawDb db(file);
    if (!db) return "the file does not open";
    if (std::string integrity = db.one("PRAGMA integrity_check"); integrity != "ok") return "integrity: " + integrity;
    const std::string stored = db.value("Crash_seq");
    // Killed before the first save, maybe before the table was made.
    if (lastAck == 0 && (stored == "<missing>" || stored == "<error: no such table: kv>")) return "";
    seq = std::atoi(stored.c_str());
    if (seq < lastAck) return "save " + std::to_string(lastAck) + " was acknowledged but the file holds " + std::to_string(seq);
    if (seq > lastAck + 1) return "the file holds save " + std::to_string(seq) + " beyond the next after " + std::to_string(lastAck);
    const int count = seq % kListMax + 1;
    std::vector<std::pair<std::string, std::string>> expected = {
        {"Crash_gold", std::to_string(seq * 7)},
        {"Crash_speed", std::to_string(seq % 4096) + ".5"},
        {"Crash_name", nameFor(seq)},
        {"Crash_list_count", std::to_string(count)},
    };
    for (int i = 0; i < count; ++i)
        expected.emplace_back("Crash_list_" + std::to_string(i), std::to_string(seq) + "/" + std::to_string(i));
    for (const auto& [key, value] : expected)
        if (db.value(key) != value) return "save " + std::to_string(seq) + " is torn: " + key + " = " + db.value(key).substr(0, 40);
    return "";
}

int runsFromEnvironment() {
    const char* runs = std::getenv("BUSGAME_CRASH_RUNS");
    return runs && std::atoi(runs) > 0 ? std::atoi(runs) : 50;
}

struct CrashRun {
    TempDir dir;
    fs::path file = dir / "save.db";
    std::mt19937 random{std::random_device{}()};
    int saved = 0;  ///< the save the file held after the last kill

    /// One kill at a random moment: mostly while saving (up to 30 ms after the first save),
    /// sometimes while the store is opening (up to 3 ms after the start).
    std::string once(Writer mode) {
        const bool whileOpening = std::uniform_int_distribution(0, 4)(random) == 0;
        const int maxDelayUs = whileOpening ? 3000 : 30000;
        const auto delay = std::chrono::microseconds(std::uniform_int_distribution(0, maxDelayUs)(random));
        const int lastAck = killWriterAfter(file, mode, delay, /*fromFirstSave=*/!whileOpening);
        if (lastAck < 0) return "the writer did not run";
        return checkAfterKill(file, std::max(lastAck, saved), saved);
    }
};

TEST(StoreCrash, KilledWriterLosesNoAcknowledgedSave) {
    CrashRun run;
    const int runs = runsFromEnvironment();
    for (int i = 0; i < runs; ++i) {
        const std::string problem = run.once(Writer::Safe);
        ASSERT_EQ(problem, "") << "kill " << i + 1 << " of " << runs;
    }
    LogCapture log;
    auto store = openSqliteStore(run.file);
    ASSERT_TRUE(store);
    EXPECT_GT(store->getInt("Crash_seq"), 0) << "no save was ever made: the kills came too early";
    EXPECT_FALSE(log.contains("could not be read")) << "the file needed recovery";
}

// The harness must see the faults it is there to find.
TEST(StoreCrash, HarnessCatchesUnsafeWriters) {
    for (Writer mode : {Writer::AckBeforeCommit, Writer::NoTransaction}) {
        SCOPED_TRACE(mode == Writer::AckBeforeCommit ? "acknowledged before commit" : "without transactions");
        CrashRun run;
        std::string problem;
        for (int i = 0; i < 40 && problem.empty(); ++i) problem = run.once(mode);
        EXPECT_NE(problem, "") << "40 kills of an unsafe writer went unnoticed";
        EXPECT_EQ(problem.find("the writer did not run"), std::string::npos) << problem;
    }
}

}  // namespace
}  // namespace platform::testing
