/*
 * Drives the player-data commands of DBManager by name, as scene controls do, and checks what
 * reaches the Database and the store underneath it. The fixture loads a one-object scene with
 * three gift amounts, runs a frame and keeps pointers to the component and the database. A
 * recording store lets the tests see which keys were written, in what order and whether inside a
 * transaction. The cases cover one-time gifts, reset, opening whole catalogues, and gold sums at
 * the ends of the int range.
 */
#include <gtest/gtest.h>

#include <climits>

#include "data/DBManager.h"
#include "data/Database.h"
#include "data/GameConfigs.h"
#include "data/data_types.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/recording_store.h"

using testing_support::RecordingStore;

namespace {

class DBManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        playerdata::registerDataTypes();
        // As a scene would configure it; controls call the commands by name.
        auto scene = platform::Json::parse(R"({"objects": [{"name": "Data", "components": [
            {"type": "DBManager", "fields": {"fg_facebook": 500, "fg_twitter": 300, "fg_anotherGame": 200}}]}]})");
        ASSERT_TRUE(engine.loadSceneFromJson(scene, "Test"));
        // The first frame has to run before a test looks at the component, because the tests
        // expect manager->db and DBManager::instance to be set already.
        engine.frame(1 / 60.f);
        manager = engine.find("Data")->getComponent<DBManager>();
        db = &Database::Instance();
    }
    // A failed ASSERT_TRUE returns from this helper only, so the calling test goes on with its
    // next line, though it is still marked as failed.
    void call(const char* op, const platform::Arg& arg = {}) { ASSERT_TRUE(platform::callOperation(*manager, op, arg)); }

    platform::Engine engine;
    // Members are initialised in declaration order, so the engine has to stay above this line: the
    // recording store is installed into it.
    RecordingStore& store = testing_support::useRecordingStore(engine);
    DBManager* manager = nullptr;
    Database* db = nullptr;
};

TEST_F(DBManagerTest, StartTakesTheDatabaseAndBecomesTheInstance) {
    EXPECT_EQ(manager->db, db);
    EXPECT_EQ(DBManager::instance.get(), manager);
    engine.destroy(manager->gameObject());
    EXPECT_FALSE(DBManager::instance);
}

TEST_F(DBManagerTest, EachGiftPaysOnceFlagFirstAndTheOthersStayIndependent) {
    struct Gift {
        const char* op;
        const char* flag;
        int amount;
    };
    int gold = db->Gold();
    for (const Gift& g : {Gift{"GiftFacebook", "fg_facebook", 500}, Gift{"GiftTwitter", "fg_twitter", 300},
                          Gift{"GiftAnotherGame", "fg_anotherGame", 200}}) {
        // The record is emptied before each command, so the key list checked below belongs to that
        // one call.
        store.clearRecord();
        call(g.op);
        gold += g.amount;
        EXPECT_EQ(db->Gold(), gold) << g.op;
        EXPECT_EQ(store.keysWritten(), (std::vector<std::string>{g.flag, "Gold"})) << "flag before gold";
        EXPECT_TRUE(store.allInTransaction());

        store.clearRecord();
        call(g.op);
        EXPECT_EQ(db->Gold(), gold) << g.op << " a second time";
        // The repeated gift must stop at the flag check without writing even an unchanged value.
        EXPECT_TRUE(store.writes.empty());
    }
    EXPECT_FALSE(db->fg_youtube());
    EXPECT_FALSE(db->fg_vote());
}

TEST_F(DBManagerTest, AFlagPaidElsewhereGuardsTheGiftAndResetClearsIt) {
    // Setting the flag by hand, with no gold paid, shows that the gift looks only at the flag: the
    // balance stays at its starting 2000.
    db->fg_facebook(true);  // the side panel's Facebook reward uses the same flag
    call("GiftFacebook");
    EXPECT_EQ(db->Gold(), 2000);

    call("Reset");
    EXPECT_FALSE(db->fg_facebook());
    call("GiftFacebook");
    // Reset has cleared the flag, so the gift pays again: 2000 + 500.
    EXPECT_EQ(db->Gold(), 2500);
}

TEST_F(DBManagerTest, OpenAllAddsOnlyWhatIsMissingInCatalogueOrder) {
    call("AddLevel", "5");
    call("AddLevel", "5");
    EXPECT_EQ(db->Levels(), (std::vector<std::string>{"FunMap1", "5"}));
    ASSERT_TRUE(db->addBus("jeep"));

    call("OpenAllLevels");
    // The expected list keeps what the player already owns in its own order, then appends the
    // missing names in catalogue order.
    std::vector<std::string> levels = {"FunMap1", "5"};
    for (std::string_view name : GameConfigs::Levels)
        if (name != "FunMap1" && name != "5") levels.emplace_back(name);
    EXPECT_EQ(db->Levels(), levels);

    call("OpenAllCars");
    std::vector<std::string> busses = {"golf", "subaru", "jeep"};
    for (std::string_view name : GameConfigs::Busses)
        if (name != "golf" && name != "subaru" && name != "jeep") busses.emplace_back(name);
    EXPECT_EQ(db->Busses(), busses);
    // The catalogue begins subaru, golf, opel; the first two are owned, so opel is the first bus
    // appended, right after golf, subaru and jeep.
    EXPECT_EQ(busses[3], "opel");
}

TEST_F(DBManagerTest, GiveGoldAddsAnyAmountWithoutRateOrBound) {
    // If the rate applied, 250 would become 750 and the balance 2750; the expected 2250 shows it
    // is ignored.
    db->GoldRate(3);
    call("GiveGold", 250);
    EXPECT_EQ(db->Gold(), 2250);
    call("GiveGold", -3000);
    EXPECT_EQ(db->Gold(), -750);
}

// Balances are 32-bit ints: a sum beyond their range is held at its end, with a log line.
TEST_F(DBManagerTest, GoldIsHeldWithinTheIntRange) {
    struct Case {
        int balance;
        const char* op;
        int amount;  ///< GiveGold's argument, or the gift's configured amount
        int expected;
        bool logged;
    };
    // A sum that lands exactly on an end is not logged: INT_MAX - 10 plus 10 fits, plus 11 is held
    // at INT_MAX and logged.
    const Case cases[] = {
        {INT_MAX - 10, "GiveGold", 10, INT_MAX, false},
        {INT_MAX - 10, "GiveGold", 11, INT_MAX, true},
        {INT_MAX, "GiveGold", INT_MAX, INT_MAX, true},
        {INT_MIN + 5, "GiveGold", -5, INT_MIN, false},
        {INT_MIN + 5, "GiveGold", -6, INT_MIN, true},
        {-100, "GiveGold", INT_MIN, INT_MIN, true},
        {INT_MAX, "GiveGold", -1, INT_MAX - 1, false},
        {INT_MAX - 100, "GiftFacebook", 500, INT_MAX, true},
        {INT_MAX - 100, "GiftTwitter", 50, INT_MAX - 50, false},
        {INT_MAX, "GiftAnotherGame", INT_MAX, INT_MAX, true},
    };
    for (const Case& c : cases) {
        // Reset comes first because it clears the gift flags; without it a gift already paid in an
        // earlier row would add nothing. The balance is set afterwards so that Reset cannot
        // overwrite it.
        db->Reset();
        db->Gold(c.balance);
        manager->fg_facebook = manager->fg_twitter = manager->fg_anotherGame = c.amount;
        // The capture is created anew for each row, so a line logged by one row cannot satisfy the
        // next.
        platform::LogCapture logs;
        if (std::string(c.op) == "GiveGold") call(c.op, c.amount);
        else call(c.op);
        EXPECT_EQ(db->Gold(), c.expected) << c.op << " " << c.amount << " on " << c.balance;
        EXPECT_EQ(logs.contains("is beyond the int range; Gold is held at"), c.logged) << c.op << " " << c.amount;
    }
}

}  // namespace
