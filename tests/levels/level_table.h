#pragma once
// The level and bus tables, read the way the tests need them.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace leveltest {

inline nlohmann::json levelTable() {
    std::ifstream in(std::string(BUSGAME_SOURCE_DIR) + "/tools/levels/levels.json");
    return nlohmann::json::parse(in);
}

struct LevelRow {
    std::string name;
    int stops = 0;
    bool freeRoam = false;
    int gain = 0;
    int life = 0;
    float time = 0;
};

inline std::vector<LevelRow> levelRows() {
    std::vector<LevelRow> rows;
    nlohmann::json t = levelTable();
    for (const auto& l : t.at("levels")) {
        LevelRow r;
        r.name = l.at("name").get<std::string>();
        r.stops = static_cast<int>(l.at("stops").size());
        r.freeRoam = l.value("free", false);
        r.gain = l.value("gain", t.at("defaults").at("gain").get<int>());
        r.life = l.value("life", 0);
        r.time = l.value("time", 0.f);
        rows.push_back(r);
    }
    return rows;
}

/// Catalogue index of the longest bus of the bus table.
inline int longestBus() {
    std::ifstream in(std::string(BUSGAME_SOURCE_DIR) + "/tools/buses/buses.json");
    nlohmann::json t = nlohmann::json::parse(in);
    const auto& cols = t.at("columns");
    size_t lengthColumn = 0;
    while (lengthColumn < cols.size() && cols[lengthColumn] != "length") ++lengthColumn;
    int best = 0;
    double bestLength = 0;
    for (size_t i = 0; i < t.at("buses").size(); ++i) {
        double l = t.at("buses")[i].at(lengthColumn).get<double>();
        if (l > bestLength) bestLength = l, best = static_cast<int>(i);
    }
    return best;
}

}  // namespace leveltest
