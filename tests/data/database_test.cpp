/*
 * Exercises the player database on a real Engine, mostly with a recording store that keeps the
 * writes, whether they were in a transaction and how many outermost commits there were. The first
 * Database::Instance() call on an empty store writes the defaults, so several tests make that
 * call, clear the record and then look only at what their own calls wrote. Values are also set and
 * read directly in the store, which checks key names apart from the accessors. The last tests
 * start several engines in turn to see what survives a restart.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>

#include "data/Database.h"
#include "data/GameConfigs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/sqlite_store.h"
#include "support/recording_store.h"

using testing_support::RecordingStore;
using platform::StoreValue;

namespace {

StoreValue S(const char* s) { return std::string(s); }

class DatabaseTest : public ::testing::Test {
protected:
    // Version and clock are fixed before a test first calls Instance(), because the defaults
    // record both.
    DatabaseTest() {
        engine.app().setVersion("3.4.5");
        // The expected DailyRewardDay, 739971, is this date as days since 1 January of year 1:
        // 739616 up to the start of 2026, plus 355.
        engine.localClock().setFixed(platform::ticksFromDate({2026, 12, 22, 9, 30, 0}));
    }
    platform::Engine engine;
    // Declared after engine, since members are initialised in that order and this initialiser uses
    // it.
    RecordingStore& store = testing_support::useRecordingStore(engine);
};

// Compares the whole store, so an unexpected extra key fails the test just as a missing one does.
TEST_F(DatabaseTest, FirstRunWritesExactlyTheDefaultsInOneTransaction) {
    // Keys of other subsystems are left as they are.
    store.setString("LoadingLevel", "12");
    store.setString("isblack", "1");
    // Drops the two writes above, leaving only those of the database in the record.
    store.clearRecord();

    Database& db = Database::Instance();

    std::map<std::string, StoreValue> expected = {
        {"Gold", 2000}, {"Pearl", 10}, {"GoldRate", 1}, {"PearlRate", 1}, {"LifeRate", 1}, {"CurrentBus", 0},
        {"CurrentBusMaterialIsTexture", 0}, {"CurrentBusMaterialIndex", 0},
        {"Busses_count", 2}, {"Busses_0", S("golf")}, {"Busses_1", S("subaru")},
        {"Levels_count", 1}, {"Levels_0", S("FunMap1")}, {"FreeMaps_count", 0},
        {"fg_facebook", 0}, {"fg_twitter", 0}, {"fg_youtube", 0}, {"fg_vote", 0}, {"fg_anotherGame", 0},
        {"QualityLevel", 2}, {"Mute", 1}, {"Lang", 0}, {"ControllerType", 2}, {"Version", S("3.4.5")},
        {"Sensor", 1}, {"first", 1}, {"DailyRewardDay", 739971}, {"DatabaseCreated", 1},
        {"LoadingLevel", S("12")}, {"isblack", S("1")},
    };
    // The key is bus, texture flag and index: bus 7 with texture 2 would be BusMaterial7-1-2.
    // Buses 0 to 18 each start with plain look 0.
    for (int b = 0; b < 19; ++b) expected["BusMaterial" + std::to_string(b) + "-0-0"] = 1;
    auto all = store.all();
    EXPECT_EQ((std::map<std::string, StoreValue>(all.begin(), all.end())), expected);
    EXPECT_TRUE(store.allInTransaction());
    EXPECT_EQ(store.outermostCommits, 1);
    EXPECT_EQ(store.writes.back().key, "DatabaseCreated") << "the flag comes after the defaults";

    EXPECT_TRUE(db.CheckBus("golf"));
    EXPECT_TRUE(db.CheckBus("subaru"));
    EXPECT_FALSE(db.CheckBus("opel"));
    EXPECT_TRUE(db.CheckLevel("FunMap1"));
    EXPECT_FALSE(db.CheckLevel("1"));
    for (int b = 0; b < 19; ++b) EXPECT_TRUE(db.IsBusMaterialInInventory(b, false, 0)) << "bus " << b;
    EXPECT_FALSE(db.IsBusMaterialInInventory(0, true, 0));
    EXPECT_FALSE(db.IsBusMaterialInInventory(0, false, 1));
    // No such key is among the defaults; an absent one reads as 0.
    EXPECT_EQ(db.DailyRewardGiven(), 0);
    EXPECT_EQ(platform::qualitySettings().level(), 2) << "the default quality is applied at once";
}

TEST_F(DatabaseTest, PropertiesReadTheirOwnKeys) {
    const struct {
        const char* key;
        int (Database::*read)() const;
    } props[] = {
        {"Gold", &Database::Gold}, {"Pearl", &Database::Pearl}, {"GoldRate", &Database::GoldRate},
        {"PearlRate", &Database::PearlRate}, {"LifeRate", &Database::LifeRate}, {"CurrentBus", &Database::CurrentBus},
        {"CurrentBusMaterialIndex", &Database::CurrentBusMaterialIndex}, {"QualityLevel", &Database::QualityLevel},
        {"Lang", &Database::Lang}, {"ControllerType", &Database::ControllerType},
        {"DailyRewardDay", &Database::DailyRewardDay}, {"DailyRewardGiven", &Database::DailyRewardGiven},
    };
    const struct {
        const char* key;
        bool (Database::*read)() const;
    } flags[] = {
        {"CurrentBusMaterialIsTexture", &Database::CurrentBusMaterialIsTexture}, {"first", &Database::first},
        {"Sensor", &Database::Sensor}, {"fg_facebook", &Database::fg_facebook}, {"fg_twitter", &Database::fg_twitter},
        {"fg_youtube", &Database::fg_youtube}, {"fg_vote", &Database::fg_vote},
        {"fg_anotherGame", &Database::fg_anotherGame}, {"Mute", &Database::Mute},
    };
    Database& db = Database::Instance();
    int value = 100;
    // Each key gets its own number, from 101 for Gold to 112 for DailyRewardGiven, and all are
    // written before the first read. A getter using another property's key, or a value remembered
    // from earlier, would return the wrong number.
    for (const auto& p : props) store.setInt(p.key, ++value);
    value = 100;
    for (const auto& p : props) EXPECT_EQ((db.*p.read)(), ++value) << p.key;

    // Another tool may have stored any non-zero int for true.
    for (int stored : {2, -1, 0}) {
        for (const auto& f : flags) store.setInt(f.key, stored);
        for (const auto& f : flags) EXPECT_EQ((db.*f.read)(), stored != 0) << f.key << " holding " << stored;
    }
    store.setString("Version", "0.9");
    EXPECT_EQ(db.Version(), "0.9");
}

// The result tells whether the name was added. The defaults hold one level, so "5" becomes element
// 1 and the count 2.
TEST_F(DatabaseTest, AddLevelTwiceAppendsOnceAndTheSecondCallWritesNothing) {
    Database& db = Database::Instance();
    store.clearRecord();
    EXPECT_TRUE(db.addLevel("5"));
    EXPECT_EQ(store.getInt("Levels_count", 0), 2);
    EXPECT_EQ(store.getString("Levels_1", ""), "5");
    EXPECT_TRUE(store.allInTransaction());
    EXPECT_EQ(store.outermostCommits, 1);

    store.clearRecord();
    EXPECT_FALSE(db.addLevel("5"));
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(db.Levels(), (std::vector<std::string>{"FunMap1", "5"}));

    EXPECT_TRUE(db.addBus("not a catalogue bus")) << "names are not validated";
    EXPECT_FALSE(db.addBus("golf"));
    EXPECT_EQ(db.Busses(), (std::vector<std::string>{"golf", "subaru", "not a catalogue bus"}));
}

// Reset shortens the lists by their count alone: the three buses added here are elements 2 to 4
// and remain in the store beyond the new count of 2. Bought looks and the day of the last daily
// reward are kept as well.
TEST_F(DatabaseTest, ResetRestoresDefaultsButKeepsStaleElementKeysAndBoughtLooks) {
    Database& db = Database::Instance();
    for (const char* bus : {"opel", "mini", "jeep"}) ASSERT_TRUE(db.addBus(bus));
    db.BuyBusMaterial(7, true, 2);
    db.Gold(5);
    db.fg_facebook(true);
    db.DailyRewardGiven(739000);
    db.QualityLevel(4);
    // From here on the record holds only what Reset writes.
    store.clearRecord();

    db.Reset();
    EXPECT_EQ(db.Busses(), (std::vector<std::string>{"golf", "subaru"}));
    EXPECT_EQ(store.getString("Busses_2", ""), "opel") << "stale elements stay, unread";
    EXPECT_EQ(store.getString("Busses_4", ""), "jeep");
    EXPECT_EQ(store.get("BusMaterial7-1-2"), StoreValue(1));
    EXPECT_TRUE(db.IsBusMaterialInInventory(7, true, 2));
    EXPECT_EQ(db.Gold(), 2000);
    EXPECT_FALSE(db.fg_facebook());
    EXPECT_EQ(db.QualityLevel(), 2);
    EXPECT_EQ(db.DailyRewardGiven(), 739000);
    EXPECT_TRUE(store.allInTransaction());
    EXPECT_EQ(store.outermostCommits, 1);
    // DatabaseCreated belongs to the first run; Reset leaves it alone.
    for (const auto& w : store.writes) EXPECT_NE(w.key, "DatabaseCreated");
}

TEST_F(DatabaseTest, FreeMapsCannotBeHadInTheShippedConfiguration) {
    Database& db = Database::Instance();
    // With the largest possible balance, a refusal cannot be put down to a lack of gold.
    db.Gold(INT_MAX);
    store.clearRecord();
    for (std::string_view name : GameConfigs::Levels) {
        EXPECT_FALSE(db.CheckFreeMap(name)) << name;
        EXPECT_FALSE(db.addFreeMap(name)) << name;
    }
    EXPECT_FALSE(db.addFreeMap(""));
    // A refused map must cost nothing: neither the gold nor the list is written.
    EXPECT_TRUE(store.writes.empty());
    EXPECT_FALSE(db.CheckHadFreeMap("FunMap1"));
}

// The count is not taken at its word: the add goes by the elements really stored. With two stored
// and a count of INT_MAX, the next add gives 3, where adding one to the count would overflow. With
// three stored and a count of -1 it gives 4.
TEST_F(DatabaseTest, DamagedLevelCountIsRepairedByTheNextAdd) {
    Database& db = Database::Instance();
    ASSERT_TRUE(db.addLevel("1"));
    store.setInt("Levels_count", INT_MAX);
    platform::LogCapture logs;
    EXPECT_TRUE(db.CheckLevel("1"));
    EXPECT_TRUE(db.addLevel("2"));
    EXPECT_EQ(store.getInt("Levels_count", 0), 3);
    EXPECT_EQ(db.Levels(), (std::vector<std::string>{"FunMap1", "1", "2"}));

    // A negative count: the stored elements are still read, and the next add keeps them.
    store.setInt("Levels_count", -1);
    EXPECT_TRUE(db.CheckLevel("FunMap1"));
    EXPECT_TRUE(db.addLevel("3"));
    EXPECT_EQ(store.getInt("Levels_count", 0), 4);
    EXPECT_EQ(db.Levels(), (std::vector<std::string>{"FunMap1", "1", "2", "3"}));
}

// ---- the quality level ----

class QualityLevelTest : public DatabaseTest {
protected:
    void SetUp() override {
        platform::registerRenderTypes();
        // Creates the database, and so the defaults, before a test starts to capture the log.
        db = &Database::Instance();
    }
    Database* db = nullptr;
};

// The stored value, the preset and the lens follow different rules. The value is stored unchanged,
// the preset is held within 0 to 5, and the lens compares the raw value: 7 is stored as 7 and
// applies preset 5, yet the lens stays off.
TEST_F(QualityLevelTest, LensDirtIsOnExactlyAtFiveAndEveryValueIsStoredAsGiven) {
    platform::GameObject& camera = engine.createObject("Camera");
    auto* lens = camera.addComponent<platform::LensDirtEffect>();
    struct Case {
        int value;
        bool lensOn;
        int preset;
    };
    // 5 comes twice with 4 between, so the lens is seen to go off and come back on.
    for (const Case& c : {Case{5, true, 5}, Case{4, false, 4}, Case{5, true, 5}, Case{0, false, 0},
                          Case{7, false, 5}, Case{-2, false, 0}}) {
        platform::LogCapture logs;
        db->QualityLevel(c.value);
        EXPECT_EQ(lens->isOn(), c.lensOn) << c.value;
        EXPECT_EQ(store.get("QualityLevel"), StoreValue(c.value));
        EXPECT_EQ(platform::qualitySettings().level(), c.preset) << c.value;
        EXPECT_TRUE(logs.has("qua level : " + std::to_string(c.value)));
        EXPECT_FALSE(logs.contains("not found"));
    }
}

// The camera is looked up first and the lens on it second, each with its own log line when
// missing. Neither stops the level from being stored and applied.
TEST_F(QualityLevelTest, WithoutCameraOrLensOnlyTheLogLineDiffersAndTheLevelIsStillApplied) {
    {
        platform::LogCapture logs;
        db->QualityLevel(5);
        // The full list of lines is compared, so one more message would fail the test.
        EXPECT_EQ(logs.texts(), (std::vector<std::string>{"qua level : 5", "qua cam not found"}));
        EXPECT_EQ(db->QualityLevel(), 5);
        EXPECT_EQ(platform::qualitySettings().level(), 5);
    }
    platform::GameObject& camera = engine.createObject("Camera");
    {
        platform::LogCapture logs;
        db->QualityLevel(1);
        EXPECT_EQ(logs.texts(), (std::vector<std::string>{"qua level : 1", "qua lens not found"}));
        EXPECT_EQ(platform::qualitySettings().level(), 1);
    }
    camera.setActive(false);
    // The lens exists this time, but its camera object is inactive, so the search already ends at
    // the camera.
    camera.addComponent<platform::LensDirtEffect>();
    platform::LogCapture logs;
    db->QualityLevel(5);
    EXPECT_TRUE(logs.has("qua cam not found")) << "an inactive camera object is not found";
}

// ---- runs of the game ----

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "busgame-data-XXXXXX").string();
        // mkdtemp fills in the X characters in place and creates the directory. If it fails, path_
        // stays empty, which the test checks before using it.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The error code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The inner scope destroys the first engine before the second opens the same file, as when the
// game is closed and started again.
TEST(DatabaseRuns, ASecondStartOnTheSaveFileWritesNothingAndKeepsTheProgress) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const auto file = dir.path() / platform::kStoreFileName;
    {
        platform::Engine engine;
        engine.setStore(platform::openSqliteStore(file));
        Database& db = Database::Instance();
        db.Gold(777);
        db.addBus("opel");
    }
    platform::Engine engine;
    engine.setStore(platform::openSqliteStore(file));
    std::vector<std::string> writes;
    // Set before Instance() is called, so a default written again at startup would be caught.
    engine.store().setWriteObserver([&](const std::string& key, const StoreValue&) { writes.push_back(key); });
    Database& db = Database::Instance();
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(db.Gold(), 777);
    EXPECT_TRUE(db.CheckBus("opel"));
}

// Database is reached through a static, which must not carry over from one engine to the next: the
// 5 stored in the first may not show up in the second.
TEST(DatabaseRuns, EveryNewEngineStartsWithoutAnInstance) {
    {
        platform::Engine engine;
        Database::Instance().Gold(5);
        EXPECT_TRUE(Database::IsAvailable());
    }
    platform::Engine engine;
    // Asked before Instance(), which would create the database itself.
    EXPECT_FALSE(Database::IsAvailable());
    EXPECT_EQ(Database::Instance().Gold(), 2000) << "a fresh store gets the first-run defaults";
}

}  // namespace
