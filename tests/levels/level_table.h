#pragma once
// The level and bus tables, read the way the tests need them.
#include <fstream>
#include <string>
#include <utility>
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
    /// Stops reached in reverse (index from 0, and the heading in degrees the bus must face there:
    /// it backs into the stop, so it faces the way the stop does).
    std::vector<std::pair<int, float>> reversed;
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
        for (size_t i = 0; i < l.at("stops").size(); ++i)
            if (const auto& s = l.at("stops")[i]; s.value("reverse", false))
                r.reversed.emplace_back(static_cast<int>(i), s.at("heading").get<float>());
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
