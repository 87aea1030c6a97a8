// The SQLite store's own promises: the file's shape, what reaches the disk and when, and values
// that another program put there.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/log.h"
#include "platform/sqlite/store_test_support.h"
#include "platform/store/store_contract.h"
#include "support/scoped_variable.h"

namespace platform::testing {
namespace {

class SqliteStoreTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file = dir / "save.db";
};

TEST_F(SqliteStoreTest, FileHoldsOneUntypedTableInWalMode) {
    {
        auto store = openSqliteStore(file);
        ASSERT_TRUE(store);
        store->setInt("Gold", 2000);
        store->setFloat("Speed", 1.5f);
        store->setString("Levels_0", "FunMap1");
    }
    RawDb db(file);
    EXPECT_EQ(db.column("SELECT sql FROM sqlite_schema"),
              std::vector<std::string>{"CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID"});
    EXPECT_EQ(db.one("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(db.column("SELECT key || ':' || typeof(value) FROM kv ORDER BY key"),
              (std::vector<std::string>{"Gold:integer", "Levels_0:text", "Speed:real"}));
}

// Every write outside a transaction is committed before set*() returns; a transaction's writes
// appear together at its commit.
TEST_F(SqliteStoreTest, WritesReachTheFileAtTheirCommit) {
    auto store = openSqliteStore(file);
    ASSERT_TRUE(store);
    RawDb other(file);
    store->setInt("Gold", 5);
    EXPECT_EQ(other.value("Gold"), "5");
    {
        StoreTransaction t(*store);
        store->setInt("Gold", 4);
        store->setString("Busses_2", "opel");
        EXPECT_EQ(other.value("Gold"), "5");
        EXPECT_EQ(other.value("Busses_2"), "<missing>");
    }
    EXPECT_EQ(other.value("Gold"), "4");
    EXPECT_EQ(other.value("Busses_2"), "opel");
}

// While another program holds the file's write lock, an unchanged value goes nowhere near the
// file; a changed one fails at once, is kept in memory and saved once the lock is gone.
TEST_F(SqliteStoreTest, UnchangedValuesAreNotWrittenAndLockedFilesAreRetried) {
    auto store = openSqliteStore(file);
    ASSERT_TRUE(store);
    store->setInt("Gold", 5);
    RawDb other(file);
    ASSERT_TRUE(other.exec("BEGIN IMMEDIATE"));
    LogCapture log;
    store->setInt("Gold", 5);
    EXPECT_TRUE(log.lines().empty());
    store->setInt("Gold", 6);
    EXPECT_TRUE(log.has("could not save \"Gold\" to " + file.string() +
                        " (database is locked); keeping the values in memory and retrying at the next write"));
    ASSERT_TRUE(other.exec("COMMIT"));
    store->flush();
    EXPECT_TRUE(log.has("saving to " + file.string() + " again: 1 kept writes saved"));
    EXPECT_EQ(other.value("Gold"), "6");
}

TEST_F(SqliteStoreTest, ObserverRunsOnlyOnceTheWriteIsInTheFile) {
    auto store = openSqliteStore(file);
    ASSERT_TRUE(store);
    RawDb other(file);
    std::vector<std::string> onDisk;
    store->setWriteObserver([&](const std::string& key, const StoreValue&) { onDisk.push_back(other.value(key)); });
    {
        StoreTransaction t(*store);
        store->setInt("Gold", 1);
        store->setString("LoadingLevel", "5");
    }
    EXPECT_EQ(onDisk, (std::vector<std::string>{"1", "5"}));
}

TEST_F(SqliteStoreTest, FlushFoldsTheLogIntoTheFile) {
    openSqliteStore(file).reset();  // a store file with its table, as any later start finds it
    auto store = openSqliteStore(file);
    ASSERT_TRUE(store);
    store->setInt("Gold", 77);
    EXPECT_EQ(valueInMainFile(file, "Gold"), "<missing>") << "the write should sit in the log until a checkpoint";
    store->flush();
    EXPECT_EQ(valueInMainFile(file, "Gold"), "77");
    EXPECT_EQ(fs::file_size(withWal(file)), 0u);
}

// The log is folded in on the checkpoint thread, without any flush, once it has grown; the next
// write then starts the log again from its beginning, cut back to a bounded size.
TEST_F(SqliteStoreTest, LogIsCheckpointedInTheBackground) {
    auto store = openSqliteStore(file);
    ASSERT_TRUE(store);
    const std::string filler(3000, 'p');
    // The background checkpoint may finish while the loop runs, after which a write rewinds the
    // log: what matters is that the log grew past its limit at some point.
    uintmax_t largest = 0;
    for (int i = 0; i < 300; ++i) {
        store->setString("Key" + std::to_string(i), filler);
        largest = std::max(largest, fs::file_size(withWal(file)));
    }
    ASSERT_GT(largest, 1u << 20);
    std::string seen;
    for (int wait = 0; wait < 1000 && seen != filler; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        seen = valueInMainFile(file, "Key299");
    }
    EXPECT_EQ(seen, filler);
    // The checkpoint may still be finishing when the last page shows in the main file: the log
    // is rewound (and cut to its size limit) by the first write after a complete checkpoint.
    for (int wait = 0; wait < 1000; ++wait) {
        store->setInt("Gold", wait);
        if (fs::file_size(withWal(file)) <= (1u << 20)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_LE(fs::file_size(withWal(file)), 1u << 20);
}

// Back-to-back writes leave the background checkpoint no moment to finish; the log must still
// be rewound while the game runs, not only at a clean exit.
TEST_F(SqliteStoreTest, LogStaysBoundedUnderBackToBackWrites) {
    auto store = openSqliteStore(file);
    ASSERT_TRUE(store);
    uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        store->setInt("Key" + std::to_string(i % 200), i);
        largest = std::max(largest, fs::file_size(withWal(file)));
    }
    EXPECT_LT(largest, 4u << 20);
    EXPECT_EQ(RawDb(file).value("Key199"), "2999");
}

TEST_F(SqliteStoreTest, ValuesOtherProgramsWroteAreReadOrLeftAlone) {
    {
        RawDb db(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_TRUE(db.exec("CREATE TABLE kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
                            "INSERT INTO kv VALUES('Sensor', 2), ('Big', 1099511627776), ('Blob', x'00ff'),"
                            "('Null', NULL), ('Huge', 1e300), ('Gold', 120);"));
    }
    LogCapture log;
    {
        auto store = openSqliteStore(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getInt("Sensor"), 2);
        EXPECT_EQ(store->getInt("Gold"), 120);
        EXPECT_EQ(store->getFloat("Huge"), std::numeric_limits<float>::infinity());
        for (const char* key : {"Big", "Blob", "Null"}) {
            EXPECT_FALSE(store->hasKey(key)) << key;
            EXPECT_TRUE(log.contains(std::string("\"") + key + "\" holds a value that is not")) << key;
        }
        store->setInt("Gold", 121);
    }
    RawDb db(file);
    EXPECT_EQ(db.column("SELECT key || '=' || quote(value) FROM kv WHERE key IN ('Big', 'Blob', 'Null') ORDER BY key"),
              (std::vector<std::string>{"Big=1099511627776", "Blob=X'00FF'", "Null=NULL"}));
}

TEST_F(SqliteStoreTest, PlayerStoreLivesInTheDataFolder) {
    const fs::path dataDir = dir / "nested";
    {
        auto store = openPlayerStore(dataDir / "busgame");
        store->setInt("DatabaseCreated", 1);
    }
    EXPECT_EQ(RawDb(dataDir / "busgame" / kStoreFileName).value("DatabaseCreated"), "1");
}

TEST(DefaultDataDir, FollowsXdgDataHomeThenHomeThenThePasswordEntry) {
    const passwd* pw = getpwuid(getuid());
    ASSERT_TRUE(pw && pw->pw_dir);
    const std::string passwdData = (fs::path(pw->pw_dir) / ".local" / "share" / "busgame").string();
    struct Case {
        std::optional<std::string> xdg, home;  // nullopt: unset
        std::string expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/player", "/data/me/busgame"},
        {std::nullopt, "/home/player", "/home/player/.local/share/busgame"},
        {"", "/home/player", "/home/player/.local/share/busgame"},
        {"relative/dir", "/home/player", "/home/player/.local/share/busgame"},
        {std::nullopt, std::nullopt, passwdData},
        {std::nullopt, "relative", passwdData},
    };
    for (const Case& c : cases) {
        testsupport::ScopedVariable xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(defaultDataDir(), fs::path(c.expected))
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace platform::testing
