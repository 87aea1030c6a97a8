// Prints what the menu generator takes from the compiled catalogue, as JSON on standard output:
// the levels in unlock order, the buses, and the names of the graphics quality presets. The menu
// scene is generated from this, so the catalogue stays the one list of levels.
#include <iostream>

#include <nlohmann/json.hpp>

#include "data/GameConfigs.h"
#include "platform/render.h"

int main() {
    nlohmann::json out;
    out["levels"] = nlohmann::json::array();
    for (std::string_view level : GameConfigs::Levels) out["levels"].push_back(std::string(level));
    out["buses"] = nlohmann::json::array();
    for (std::string_view bus : GameConfigs::Busses) out["buses"].push_back(std::string(bus));
    out["quality"] = platform::QualitySettings::names();
    std::cout << out.dump(1) << "\n";
    return 0;
}
