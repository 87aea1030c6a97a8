#pragma once
// The game's fixed catalogue: buses with their prices, levels in unlock order, the main-menu scene
// and the rates that price paints and textures. Compiled in, read-only, nothing persistent.
//
// Bus and level names are stored in the save (owned buses, open levels) and name the bus
// resources, so they are kept character for character, spaces and underscores included. A bus's
// index here is its id in the save (`CurrentBus`, the paint inventory). Names compare ordinally.
//
// The free-map tables (FreeMaps and the three parallel to it) and Scenes have no rows in this
// configuration: every consumer copes with empty tables (lookups give -1).
#include <array>
#include <string_view>

struct GameConfigs {
    static constexpr std::array<std::string_view, 19> Busses = {
        "subaru", "golf", "opel", "audi hatchbag", "mini", "audi sedan", "bmw_2",
        "camaro", "range rover", "lambo", "ferrari", "bugatti", "lambo modifiye", "jeep",
        "lambo apocalyptic", "dodge", "camaro_modifiyeli", "corvette", "audi_yeni",
    };
    /// Gold price of each bus, parallel to Busses.
    static constexpr std::array<int, 19> BusPrices = {
        15000, 15000, 20000, 25000, 30000, 35000, 40000, 45000, 50000, 50000,
        55000, 58000, 61000, 0,     62000, 63000, 64000, 65000, 65000,
    };
    /// Pearl price of each bus, parallel to Busses; 0: the bus is sold for gold.
    static constexpr std::array<int, 19> BusPearlPrices = {
        0, 0, 0, 0, 80, 0, 0, 240, 0, 0, 0, 460, 0, 520, 0, 0, 0, 0, 650,
    };

    /// The 70 numbered levels, then the 20 free-roam maps, in unlock order: winning the level at
    /// index i opens the one at i + 1 unless that one is in DontOpenWithNext.
    static constexpr std::array<std::string_view, 90> Levels = {
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
        "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
        "21", "22", "23", "24", "25", "26", "27", "28", "29", "30",
        "31", "32", "33", "34", "35", "36", "37", "38", "39", "40",
        "41", "42", "43", "44", "45", "46", "47", "48", "49", "50",
        "51", "52", "53", "54", "55", "56", "57", "58", "59", "60",
        "61", "62", "63", "64", "65", "66", "67", "68", "69", "70",
        "FunMap1", "FunMap2", "FunMap3", "FunMap4", "FunMap5",
        "FunMap6", "FunMap7", "FunMap8", "FunMap9", "FunMap10",
        "FunMap11", "FunMap12", "FunMap13", "FunMap14", "FunMap15",
        "FunMap16", "FunMap17", "FunMap18", "FunMap19", "FunMap20",
    };
    /// Levels that winning the level before them never opens.
    static constexpr std::array<std::string_view, 3> DontOpenWithNext = {"1", "FunMap1", "FunMap4"};

    /// Scene of each level, parallel to Levels (no rows in this configuration).
    static constexpr std::array<std::string_view, 0> Scenes = {};
    /// Separately sold free maps; FreeMapScenes, FreeMapOpenLevel and FreeMapPrices are parallel.
    static constexpr std::array<std::string_view, 0> FreeMaps = {};
    static constexpr std::array<std::string_view, 0> FreeMapScenes = {};
    /// The level that must be open before the free map can be had.
    static constexpr std::array<std::string_view, 0> FreeMapOpenLevel = {};

    static constexpr std::string_view MainMenuScene = "0-MENU";

    /// Gold price of each free map, parallel to FreeMaps.
    static constexpr std::array<int, 0> FreeMapPrices = {};
    /// Price of one paint colour = colorPriceRate x the bus's gold price.
    static constexpr float colorPriceRate = 0.05f;
    /// Price of one texture = texturePriceRate x the bus's gold price.
    static constexpr float texturePriceRate = 0.1f;

    /// Index of `name` in the table, or -1.
    static int GetBusID(std::string_view name);
    static int GetLevelID(std::string_view name);
    static int GetFreeMapID(std::string_view name);
};

static_assert(GameConfigs::BusPrices.size() == GameConfigs::Busses.size());
static_assert(GameConfigs::BusPearlPrices.size() == GameConfigs::Busses.size());
static_assert(GameConfigs::FreeMapScenes.size() == GameConfigs::FreeMaps.size());
static_assert(GameConfigs::FreeMapOpenLevel.size() == GameConfigs::FreeMaps.size());
static_assert(GameConfigs::FreeMapPrices.size() == GameConfigs::FreeMaps.size());
