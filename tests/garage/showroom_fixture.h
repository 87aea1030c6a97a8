#pragma once
// A small garage for tests: a template per catalogue bus (each paintable with two paints and two
// textures, except "opel", which cannot be painted, and "jeep", which the garage does not sell),
// written once per test process to a folder of its own, and a garage screen with the controls the
// component drives.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/GameConfigs.h"
#include "platform/reflect.h"

namespace showroom_fixture {

using platform::Json;

inline Json node(const std::string& name, Json components = Json::array(), Json children = Json::array(), bool active = true) {
    return {{"name", name}, {"active", active}, {"components", std::move(components)}, {"children", std::move(children)}};
}
inline Json text(const std::string& name) { return node(name, Json::array({{{"type", "Text"}}})); }

/// Every catalogue bus gets a template: a paintable one with two paints and two textures, except
/// "opel", which cannot be painted, and "jeep", which the garage does not sell.
inline Json busTemplate(const std::string& name) {
    Json components = Json::array({{{"type", "Rigidbody"}}});
    if (name == "jeep") components.push_back({{"type", "CarIsSpecial"}});
    if (name != "opel")
        components.push_back({{"type", "MaterialLoader"},
                              {"fields",
                               {{"busBody", name + "/Body"},
                                {"colors", Json::array({{{"name", "Factory"}}, {{"name", "Red"}}})},
                                {"textures", Json::array({{{"name", "Stripes"}}, {{"name", "Dots"}}})}}}});
    Json body = node("Body", Json::array({{{"type", "MeshRenderer"}, {"fields", {{"materials", Json::array({{{"name", "paint"}}})}}}}}));
    return {{"object", node(name, components, Json::array({body}))}};
}

inline std::filesystem::path assets() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("bg_marketing_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "resources");
        Json index = Json::object();
        int i = 0;
        for (std::string_view bus : GameConfigs::Busses) {
            const std::string file = "bus" + std::to_string(i++) + ".json";
            index[std::string(bus)] = file;
            std::ofstream(d / "resources" / file) << busTemplate(std::string(bus)).dump();
        }
        std::ofstream(d / "resources" / "index.json") << Json{{"resources", index}}.dump();
        return d;
    }();
    return dir;
}

/// The garage screen: the controls the component drives, bars for three buses and a panel with
/// groups for two of them.
inline Json garageScene() {
    auto bars = [](const std::string& name) {
        return node(name, Json::array(), Json::array({node("subaru"), node("golf"), node("opel")}));
    };
    auto group = [](const std::string& bus) { return node(bus, Json::array(), Json::array({node("colors"), node("textures"), node("frame")})); };
    Json fields = {{"Platform", "Platform"},         {"SelectButton", "Garage/Select"}, {"BuyButton", "Garage/Buy"},
                   {"SpecialCarText", "Garage/Special"}, {"ChangeColor", "Garage/ChangeColor"},
                   {"ChangeTexture", "Garage/ChangeTexture"}, {"GoldIcon", "Garage/PriceBox/GoldIcon"},
                   {"PearlIcon", "Garage/PriceBox/PearlIcon"}, {"nomoney", "Garage/NoMoney"},
                   {"speedBars", "Garage/Speed"},    {"accBars", "Garage/Acc"},      {"controlBars", "Garage/Control"},
                   {"GoldText", "Garage/Gold"},      {"TGoldText", "Garage/Pearl"},  {"PriceText", "Garage/PriceBox/Price"},
                   {"MaterialPanel", "Garage/Panel"}};
    return Json::array(
        {node("Platform"),
         node("Garage", Json::array({{{"type", "Marketing"}, {"fields", fields}}}),
              Json::array({node("Select"), node("Buy"), node("Special", Json::array(), Json::array(), false), node("ChangeColor"), node("ChangeTexture"),
                           node("PriceBox", Json::array(), Json::array({text("Price"), node("GoldIcon"), node("PearlIcon")})),
                           node("NoMoney", Json::array(), Json::array(), false), bars("Speed"), bars("Acc"), bars("Control"), text("Gold"), text("Pearl"),
                           node("Panel", Json::array(), Json::array({group("subaru"), group("golf")}))}))});
}

}  // namespace showroom_fixture
