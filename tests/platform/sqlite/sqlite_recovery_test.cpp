// A store file that cannot be read is never replaced silently: it is kept aside, the last good
// backup comes back (a fresh store only when there is none), a log line says which, and the game
// starts in every case.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/log.h"
#include "platform/sqlite/store_test_support.h"

namespace platform::testing {
namespace {

// Used as both offset and length by the "zeroed page" damage, which blanks bytes 4096 to 8191 and
// leaves the file header intact.
constexpr int kPage = 4096;

// Gives each test its own folder and the names the store uses beside save.db. The store is never
// told the backup and aside names, so these must match what it derives itself. dir has to stay the
// first member, since the paths are initialized from it.
class SqliteRecoveryTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file = dir / "save.db";
    fs::path backup = dir / "save.db.bak";
    fs::path aside = dir / "save.db.corrupt";

    /// A store used over two starts: the second start backs up Gold 1234 and 300 level names;
    /// "AfterBackup" is written after that and so is only in the store itself.
    void playTwoSessions() {
        {
            // The transaction is declared after the store and so ends first, while the store is
            // still open; the store then closes with the block. That makes the next open a second
            // start.
            auto store = openSqliteStore(file);
            ASSERT_TRUE(store);
            StoreTransaction t(*store);
            store->setInt("Gold", 1234);
            store->setInt("Levels_count", 300);
            // Keys and names add up to 5480 bytes of text, more than one 4096-byte page, so damage
            // beyond the first page has data to hit.
            for (int i = 0; i < 300; ++i) store->setString("Levels_" + std::to_string(i), "level " + std::to_string(i));
        }
        // This open takes the backup, before the write below.
        auto store = openSqliteStore(file);
        ASSERT_TRUE(store);
        store->setInt("AfterBackup", 1);
    }

    static void expectBackupValues(Store& store) {
        EXPECT_EQ(store.getInt("Gold"), 1234);
        EXPECT_EQ(store.getString("Levels_299"), "level 299");
        // AfterBackup was never in the backup, so its absence shows that the values came from
        // there and not from the damaged file.
        EXPECT_FALSE(store.hasKey("AfterBackup"));
    }
};

// Replaces bytes in place by rewriting the whole file. The size stays the same as long as offset
// plus length lies within the file; an offset past the end throws.
void overwrite(const fs::path& file, long offset, const std::string& bytes) {
    std::string content = readBytes(file);
    content.replace(static_cast<size_t>(offset), bytes.size(), bytes);
    writeBytes(file, content);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
    const char* reason;  ///< what the log line gives as the cause
};

// Each entry is applied to a closed store file. "truncated" keeps half the file plus 100 bytes,
// which never ends on a 4096-byte boundary: 20480 bytes become 10340, ending 2148 bytes into the
// third page. The first entry is also used by index in the background test, so keep it one that
// makes the file unreadable.
const Damage kDamages[] = {
    {"random bytes",
     [](const fs::path& f) {
         // The fixed seed gives the same noise on every run.
         std::mt19937 random(7);
         std::string noise(static_cast<size_t>(fs::file_size(f)), '\0');
         for (char& c : noise) c = static_cast<char>(random());
         writeBytes(f, noise);
     },
     "file is not a database"},
    {"bad header", [](const fs::path& f) { overwrite(f, 0, "NotAStore format"); }, "file is not a database"},
    {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2 + 100); },
     "database disk image is malformed"},
    {"zeroed page", [](const fs::path& f) { overwrite(f, kPage, std::string(kPage, '\0')); },
     "database disk image is malformed"},
    {"0-byte file", [](const fs::path& f) { fs::resize_file(f, 0); }, "the file is empty"},
    {"another program's table",
     [](const fs::path& f) {
         // Starts from a new file, so the result is a healthy database whose kv table merely has
         // the wrong columns.
         fs::remove(f);
         RawDb db(f, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
         db.exec("CREATE TABLE kv(a, b)");
     },
     "the kv table has another layout"},
};

TEST_F(SqliteRecoveryTest, DamagedFileIsKeptAsideAndTheBackupRestored) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        // Clears the previous round's files; a leftover save.db.corrupt would make the store keep
        // the next damaged file under a numbered name.
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        playTwoSessions();
        damage.apply(file);
        // Read before the store opens, because opening moves the damaged file aside.
        const std::string damagedBytes = readBytes(file);

        LogCapture log;
        auto store = openSqliteStore(file);
        ASSERT_TRUE(store);
        expectBackupValues(*store);
        EXPECT_TRUE(readBytes(aside) == damagedBytes) << "the damaged file was not kept as it was";
        EXPECT_TRUE(log.contains(file.string() + " could not be read (" + damage.reason));
        EXPECT_TRUE(log.contains("; kept it as " + aside.string() + "; restored the last backup"));
    }
}

TEST_F(SqliteRecoveryTest, AStoreOpenedInTheBackgroundIsRecoveredBeforeItsFirstRead) {
    playTwoSessions();
    kDamages[0].apply(file);
    LogCapture log;
    auto store = openPlayerStoreInBackground(dir.path());
    // These reads wait for the worker to finish opening, so the log is checked after them, not
    // before.
    expectBackupValues(*store);
    EXPECT_TRUE(log.contains("; kept it as " + aside.string() + "; restored the last backup"));
    store->setInt("Gold", 99);
    // Closing first lets the next line prove that the write reached the recovered file and not
    // just memory.
    store.reset();
    EXPECT_EQ(openSqliteStore(file)->getInt("Gold"), 99);
}

// Overwrites the 16 bytes that identify a file as an SQLite database and leaves the rest alone.
void scribble(const fs::path& file) { overwrite(file, 0, "NotAStore format"); }

TEST_F(SqliteRecoveryTest, WithoutABackupAFreshStoreStarts) {
    playTwoSessions();
    fs::remove(backup);
    scribble(file);
    const std::string damagedBytes = readBytes(file);
    LogCapture log;
    auto store = openSqliteStore(file);
    ASSERT_TRUE(store);
    // Nothing may be salvaged from the scribbled file, even though most of its bytes are intact.
    EXPECT_TRUE(store->all().empty());
    EXPECT_TRUE(readBytes(aside) == damagedBytes);
    EXPECT_TRUE(log.has(file.string() + " could not be read (file is not a database); kept it as " + aside.string() +
                        "; started a fresh store (no backup)"));
    store->setInt("Gold", 5);
    store.reset();
    EXPECT_EQ(openSqliteStore(file)->getInt("Gold"), 5);
}

TEST_F(SqliteRecoveryTest, ADamagedBackupIsKeptAsideToo) {
    playTwoSessions();
    scribble(file);
    scribble(backup);
    const std::string badBackup = readBytes(backup);
    LogCapture log;
    auto store = openSqliteStore(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->all().empty());
    EXPECT_TRUE(fs::exists(aside));
    // The bad backup is kept under its own name plus ".corrupt", so it does not collide with the
    // copy of the store.
    EXPECT_TRUE(readBytes(dir / "save.db.bak.corrupt") == badBackup);
    EXPECT_TRUE(log.contains("; started a fresh store (the backup could not be read either (file is not a database); "
                             "kept it as " + (dir / "save.db.bak.corrupt").string() + ")"));
}

TEST_F(SqliteRecoveryTest, AMissingFileComesBackFromTheBackup) {
    playTwoSessions();
    // Unlike damage, a missing file leaves nothing to keep aside, but the surviving backup shows
    // that this is not a first start.
    fs::remove(file);
    LogCapture log;
    auto store = openSqliteStore(file);
    ASSERT_TRUE(store);
    expectBackupValues(*store);
    EXPECT_TRUE(log.has(file.string() + " is missing; restored the last backup"));
}

// A second damage does not overwrite the copy kept from the first.
TEST_F(SqliteRecoveryTest, EveryDamagedFileIsKept) {
    playTwoSessions();
    LogCapture log;
    scribble(file);
    // Recovers from the first damage and closes again, leaving a good save.db to be damaged a
    // second time.
    openSqliteStore(file).reset();
    scribble(file);
    const std::string second = readBytes(file);
    auto store = openSqliteStore(file);
    ASSERT_TRUE(store);
    // The first recovery must not use up the backup: the second one needs it again.
    expectBackupValues(*store);
    EXPECT_TRUE(fs::exists(aside));
    // The number goes before ".corrupt", and the bytes must be those of the second damage.
    EXPECT_TRUE(readBytes(dir / "save.db.2.corrupt") == second);
}

}  // namespace
}  // namespace platform::testing
