// A full disk or a folder that cannot be written: the game keeps running on the values in
// memory, nothing is half-written, a log line says what failed, and saving resumes once it can.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/log.h"
#include "platform/sqlite/store_test_support.h"
#include "platform/store/store_contract.h"

namespace platform::testing {
namespace {

/// Writes to `file` until the file system is full.
void fillUp(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string chunk(4096, 'f');
    while (out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && out.flush()) {
    }
}

std::vector<std::string> keysOf(const std::vector<std::string>& observed) {
    std::vector<std::string> keys;
    for (const auto& line : observed) keys.push_back(line.substr(0, line.find('=')));
    return keys;
}

/// A store holding Gold 100 on a 1 MiB tmpfs, about to be filled up.
class SqliteFullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_UNLESS_MOUNTED(disk);
        store = openSqliteStore(file);
        ASSERT_TRUE(store);
        store->setInt("Gold", 100);
    }
    SmallTmpfs disk{"1m"};
    const fs::path file = disk.path() / "save.db";
    std::unique_ptr<Store> store;
};

TEST_F(SqliteFullDisk, KeepsTheTransactionInMemoryUntilThereIsRoom) {
    store->flush();
    ObservedWrites seen;
    seen.attach(*store);
    fillUp(disk.path() / "filler");

    LogCapture log;
    {
        StoreTransaction purchase(*store);
        store->setInt("Gold", 50);
        store->setString("Busses_2", std::string(64 * 1024, 'b'));
    }
    EXPECT_EQ(store->getInt("Gold"), 50);
    EXPECT_EQ(store->getString("Busses_2").size(), 64u * 1024);
    EXPECT_TRUE(log.contains("could not save \"Gold\", \"Busses_2\" to " + file.string() +
                             " (database or disk is full); keeping the values in memory"));
    EXPECT_TRUE(seen.lines.empty()) << "nothing may be reported before it is on disk";
    {
        RawDb other(file);
        EXPECT_EQ(other.value("Gold"), "100");
        EXPECT_EQ(other.value("Busses_2"), "<missing>");
    }
    store->setInt("Pearl", 3);
    store->flush();
    EXPECT_EQ(log.lines().size(), 1u) << "a failure is logged once, not at every retry";

    fs::remove(disk.path() / "filler");
    store->setInt("Pearl", 4);
    EXPECT_TRUE(log.has("saving to " + file.string() + " again: 4 kept writes saved"));
    EXPECT_EQ(keysOf(seen.lines), (std::vector<std::string>{"Gold", "Busses_2", "Pearl", "Pearl"}));
    store.reset();
    RawDb other(file);
    EXPECT_EQ(other.value("Gold"), "50");
    EXPECT_EQ(other.one("SELECT length(value) FROM kv WHERE key = 'Busses_2'"), "65536");
    EXPECT_EQ(other.value("Pearl"), "4");
    EXPECT_EQ(other.one("PRAGMA integrity_check"), "ok");
}

// A log whose pages have all been copied is written again from its start, so on a full disk
// small writes still fit in it while a big one does not. The big one must not hold the small
// ones back, and a later write of one of its keys must not overtake it.
TEST_F(SqliteFullDisk, AWriteTooBigDoesNotHoldBackOnesThatFit) {
    for (int i = 0; i < 30; ++i) store->setInt("Warm" + std::to_string(i), i);
    RawDb other(file);
    ASSERT_EQ(other.one("PRAGMA wal_checkpoint(PASSIVE)").substr(0, 1), "0");
    fillUp(disk.path() / "filler");
    ObservedWrites seen;
    seen.attach(*store);

    LogCapture log;
    {
        StoreTransaction purchase(*store);
        store->setInt("Gold", 50);
        store->setString("Busses_2", std::string(256 * 1024, 'b'));
    }
    store->setInt("Pearl", 3);
    store->setInt("Gold", 60);
    EXPECT_EQ(other.value("Pearl"), "3") << "a small write must be saved while the big one waits";
    EXPECT_EQ(other.value("Gold"), "100") << "the later Gold waits behind the purchase that wrote Gold first";
    EXPECT_EQ(other.value("Busses_2"), "<missing>");
    EXPECT_EQ(keysOf(seen.lines), std::vector<std::string>{"Pearl"});
    EXPECT_EQ(store->getInt("Gold"), 60);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("could not save \"Gold\", \"Busses_2\" to " + file.string()));

    fs::remove(disk.path() / "filler");
    store->flush();
    EXPECT_TRUE(log.has("saving to " + file.string() + " again: 3 kept writes saved"));
    EXPECT_EQ(keysOf(seen.lines), (std::vector<std::string>{"Pearl", "Gold", "Busses_2", "Gold"}));
    EXPECT_EQ(other.value("Gold"), "60");
    EXPECT_EQ(other.one("SELECT length(value) FROM kv WHERE key = 'Busses_2'"), "262144");
}

TEST(SqliteStoreFailure, ReadOnlyFolderPlaysOnFromTheSaveInMemory) {
    SmallTmpfs disk("1m");
    SKIP_UNLESS_MOUNTED(disk);
    const fs::path file = disk.path() / kStoreFileName;
    {
        auto store = openPlayerStore(disk.path());
        store->setInt("Gold", 321);
        store->setString("Levels_0", "FunMap1");
    }
    const std::string savedBytes = readBytes(file);
    if (!disk.setReadOnly(true)) GTEST_SKIP() << "cannot remount the tmpfs read-only here";

    LogCapture log;
    auto store = openPlayerStore(disk.path());
    ASSERT_TRUE(store);
    ObservedWrites seen;
    seen.attach(*store);
    EXPECT_EQ(store->getInt("Gold"), 321);
    EXPECT_EQ(store->getString("Levels_0"), "FunMap1");
    store->setInt("Gold", 322);
    EXPECT_EQ(store->getInt("Gold"), 322);
    EXPECT_TRUE(seen.lines.empty()) << "nothing reaches a disk, so no write may be reported as saved";
    EXPECT_TRUE(log.has("cannot open " + file.string() + " for writing (the file is read-only)"));
    EXPECT_TRUE(log.has("nothing will be saved this session: playing on from memory with the 2 values read from " +
                        file.string()));
    store.reset();
    EXPECT_TRUE(readBytes(file) == savedBytes);
}

TEST(SqliteStoreFailure, DataFolderThatCannotBeMadeGivesAMemoryStore) {
    TempDir dir;
    writeBytes(dir / "file", "not a folder");
    LogCapture log;
    auto store = openPlayerStore(dir / "file" / "busgame");
    ASSERT_TRUE(store);
    store->setInt("Gold", 1);
    EXPECT_EQ(store->getInt("Gold"), 1);
    EXPECT_TRUE(log.contains("cannot create the data folder " + (dir / "file" / "busgame").string()));
    EXPECT_TRUE(log.has("nothing will be saved this session: playing on from memory"));
}

}  // namespace
}  // namespace platform::testing
