/*
 * Pins the constant game tables: level names, bus names with their gold and pearl prices, and the
 * name-to-index lookups over them. The price arrays are parallel to the bus names, so an index
 * from GetBusID is also the index of the price. Because names double as resource names and save
 * keys, the tests compare complete tables and not samples. A change of order, spelling or length
 * in a table therefore shows up here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/GameConfigs.h"

namespace {

// One row of the lookup table below. std::function lets the three lookups share a single loop, and
// the table text serves only the failure message.
struct Lookup {
    const char* table;
    std::function<int(std::string_view)> find;
    std::string_view name;
    int expected;
};

TEST(GameConfigs, LookupsByNameGiveTheIndexOrMinusOne) {
    // Matching is exact. "01" is not read as 1, "funmap1" and "Subaru" fail on case, and "audi"
    // fails although longer names begin with it. Each free map lookup gives -1 because that table
    // is empty.
    const std::vector<Lookup> cases = {
        {"level", GameConfigs::GetLevelID, "1", 0},
        {"level", GameConfigs::GetLevelID, "70", 69},
        {"level", GameConfigs::GetLevelID, "FunMap1", 70},
        {"level", GameConfigs::GetLevelID, "FunMap20", 89},
        {"level", GameConfigs::GetLevelID, "71", -1},
        {"level", GameConfigs::GetLevelID, "", -1},
        {"level", GameConfigs::GetLevelID, "funmap1", -1},
        {"level", GameConfigs::GetLevelID, "01", -1},
        {"bus", GameConfigs::GetBusID, "subaru", 0},
        {"bus", GameConfigs::GetBusID, "audi hatchbag", 3},
        {"bus", GameConfigs::GetBusID, "jeep", 13},
        {"bus", GameConfigs::GetBusID, "camaro_modifiyeli", 16},
        {"bus", GameConfigs::GetBusID, "audi_yeni", 18},
        {"bus", GameConfigs::GetBusID, "Subaru", -1},
        {"bus", GameConfigs::GetBusID, "audi", -1},
        {"bus", GameConfigs::GetBusID, "", -1},
        {"free map", GameConfigs::GetFreeMapID, "FunMap1", -1},
        {"free map", GameConfigs::GetFreeMapID, "1", -1},
        {"free map", GameConfigs::GetFreeMapID, "", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.find(c.name), c.expected) << c.table << " \"" << c.name << "\"";
}

TEST(GameConfigs, LevelsAreTheNumberedLevelsThenTheFreeRoamMapsEachFoundAtItsOwnIndex) {
    ASSERT_EQ(GameConfigs::Levels.size(), 90u);
    for (int i = 0; i < 90; ++i) {
        // Index 69 gives "70", index 70 gives "FunMap1" and index 89 gives "FunMap20".
        std::string expected = i < 70 ? std::to_string(i + 1) : "FunMap" + std::to_string(i - 69);
        EXPECT_EQ(GameConfigs::Levels[i], expected);
        // A name stored twice could not give back both of its positions, so the round trip also
        // rules out duplicates.
        EXPECT_EQ(GameConfigs::GetLevelID(expected), i) << "no duplicates before index " << i;
    }
    for (size_t b = 0; b < GameConfigs::Busses.size(); ++b)
        EXPECT_EQ(GameConfigs::GetBusID(GameConfigs::Busses[b]), static_cast<int>(b));
}

TEST(GameConfigs, BusTableMatchesTheCatalogueAndPricesPaintsAndTextures) {
    struct Row {
        std::string_view name;
        int gold, pearls;
    };
    // The catalogue as the asset set and old saves know it (names are resource names and save keys).
    const Row rows[] = {
        {"subaru", 15000, 0},        {"golf", 15000, 0},           {"opel", 20000, 0},
        {"audi hatchbag", 25000, 0}, {"mini", 30000, 80},          {"audi sedan", 35000, 0},
        {"bmw_2", 40000, 0},         {"camaro", 45000, 240},       {"range rover", 50000, 0},
        {"lambo", 50000, 0},         {"ferrari", 55000, 0},        {"bugatti", 58000, 460},
        {"lambo modifiye", 61000, 0}, {"jeep", 0, 520},            {"lambo apocalyptic", 62000, 0},
        {"dodge", 63000, 0},         {"camaro_modifiyeli", 64000, 0}, {"corvette", 65000, 0},
        {"audi_yeni", 65000, 650},
    };
    // The sizes must agree before the loop, which uses one index for the rows and for all three
    // game tables.
    ASSERT_EQ(GameConfigs::Busses.size(), std::size(rows));
    for (size_t b = 0; b < std::size(rows); ++b) {
        EXPECT_EQ(GameConfigs::Busses[b], rows[b].name) << "bus " << b;
        EXPECT_EQ(GameConfigs::BusPrices[b], rows[b].gold) << rows[b].name;
        EXPECT_EQ(GameConfigs::BusPearlPrices[b], rows[b].pearls) << rows[b].name;
    }

    // The prices of looks are fractions of the bus's gold price: for golf at 15000, paint costs
    // 750 (a twentieth) and a texture 1500 (a tenth).
    const int golf = GameConfigs::BusPrices[GameConfigs::GetBusID("golf")];
    EXPECT_EQ(GameConfigs::colorPriceRate * golf, 750.f);
    EXPECT_EQ(GameConfigs::texturePriceRate * golf, 1500.f);
    // The jeep is sold for pearls and has a gold price of 0, so a texture for it comes out free.
    EXPECT_EQ(GameConfigs::texturePriceRate * GameConfigs::BusPrices[GameConfigs::GetBusID("jeep")], 0.f);
}

TEST(GameConfigs, FixedNamesAndEmptyTables) {
    EXPECT_EQ(GameConfigs::MainMenuScene, "0-MENU");
    EXPECT_EQ((std::vector<std::string_view>(GameConfigs::DontOpenWithNext.begin(), GameConfigs::DontOpenWithNext.end())),
              (std::vector<std::string_view>{"1", "FunMap1", "FunMap4"}));
    EXPECT_TRUE(GameConfigs::FreeMaps.empty());
    EXPECT_TRUE(GameConfigs::Scenes.empty());
}

}  // namespace
