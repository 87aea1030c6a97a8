// Prints what the menu generator takes from the compiled catalogue, as JSON on standard output:
// the levels in unlock order (each with its scene and whether it is a free-roam map), the buses,
// and the names of the graphics quality presets. The menu scene is generated from this, so the
// level module stays the one list of levels.
#include <iostream>

#include <nlohmann/json.hpp>

#include "data/GameConfigs.h"
#include "data/level_catalog.h"
#include "platform/render.h"

int main() {
    nlohmann::json out;
    out["levels"] = nlohmann::json::array();
    for (int i = 0; i < playerdata::levelCount(); ++i) {
        const std::string_view level = *playerdata::levelAt(i);
        out["levels"].push_back({{"name", std::string(level)},
                                 {"scene", std::string(playerdata::sceneOf(level))},
                                 {"freeRoam", playerdata::isFreeRoam(level)}});
    }
    out["buses"] = nlohmann::json::array();
    for (std::string_view bus : GameConfigs::Busses) out["buses"].push_back(std::string(bus));
    out["quality"] = platform::QualitySettings::names();
    std::cout << out.dump(1) << "\n";
    return 0;
}
