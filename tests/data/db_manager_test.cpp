#include <gtest/gtest.h>

#include "data/DBManager.h"
#include "data/Database.h"
#include "data/GameConfigs.h"
#include "data/data_types.h"
#include "platform/engine.h"
#include "recording_store.h"

using datatest::RecordingStore;

namespace {

class DBManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        playerdata::registerDataTypes();
        // As a scene would configure it; controls call the commands by name.
        auto scene = platform::Json::parse(R"({"objects": [{"name": "Data", "components": [
            {"type": "DBManager", "fields": {"fg_facebook": 500, "fg_twitter": 300, "fg_anotherGame": 200}}]}]})");
        ASSERT_TRUE(engine.loadSceneFromJson(scene, "Test"));
        engine.frame(1 / 60.f);
        manager = engine.find("Data")->getComponent<DBManager>();
        db = &Database::Instance();
    }
    void call(const char* op, const platform::Arg& arg = {}) { ASSERT_TRUE(platform::callOperation(*manager, op, arg)); }

    platform::Engine engine;
    RecordingStore& store = datatest::useRecordingStore(engine);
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
        store.clearRecord();
        call(g.op);
        gold += g.amount;
        EXPECT_EQ(db->Gold(), gold) << g.op;
        EXPECT_EQ(store.keysWritten(), (std::vector<std::string>{g.flag, "Gold"})) << "flag before gold";
        EXPECT_TRUE(store.allInTransaction());

        store.clearRecord();
        call(g.op);
        EXPECT_EQ(db->Gold(), gold) << g.op << " a second time";
        EXPECT_TRUE(store.writes.empty());
    }
    EXPECT_FALSE(db->fg_youtube());
    EXPECT_FALSE(db->fg_vote());
}

TEST_F(DBManagerTest, AFlagPaidElsewhereGuardsTheGiftAndResetClearsIt) {
    db->fg_facebook(true);  // the side panel's Facebook reward uses the same flag
    call("GiftFacebook");
    EXPECT_EQ(db->Gold(), 2000);

    call("Reset");
    EXPECT_FALSE(db->fg_facebook());
    call("GiftFacebook");
    EXPECT_EQ(db->Gold(), 2500);
}

TEST_F(DBManagerTest, OpenAllAddsOnlyWhatIsMissingInCatalogueOrder) {
    call("AddLevel", "5");
    call("AddLevel", "5");
    EXPECT_EQ(db->Levels(), (std::vector<std::string>{"FunMap1", "5"}));
    ASSERT_TRUE(db->addBus("jeep"));

    call("OpenAllLevels");
    std::vector<std::string> levels = {"FunMap1", "5"};
    for (std::string_view name : GameConfigs::Levels)
        if (name != "FunMap1" && name != "5") levels.emplace_back(name);
    EXPECT_EQ(db->Levels(), levels);

    call("OpenAllCars");
    std::vector<std::string> busses = {"golf", "subaru", "jeep"};
    for (std::string_view name : GameConfigs::Busses)
        if (name != "golf" && name != "subaru" && name != "jeep") busses.emplace_back(name);
    EXPECT_EQ(db->Busses(), busses);
    EXPECT_EQ(busses[3], "opel");
}

TEST_F(DBManagerTest, GiveGoldAddsAnyAmountWithoutRateOrBound) {
    db->GoldRate(3);
    call("GiveGold", 250);
    EXPECT_EQ(db->Gold(), 2250);
    call("GiveGold", -3000);
    EXPECT_EQ(db->Gold(), -750);
}

}  // namespace
