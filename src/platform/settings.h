#pragma once
// The settings of the build: service addresses, the product and placement identifiers, the web
// pages of the side panel. Shipped in assets/settings.json; `busgame --settings FILE` replaces
// keys from another file, and a scenario's "settings" object replaces keys once more.
//
// Every key is checked when read; a bad file or value is refused whole, with an error that names
// the file and the key, and the settings in use stay as they were.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class Engine;

struct BuildSettings {
    std::string ip_service;      ///< base address of the IP-location service (http/https); the lookup adds "/getIp"
    std::string switch_service;  ///< whole address of the remote switch service (http/https)
    std::string product_id;      ///< product identifier sent to the switch service: 8 decimal digits
    std::string video_id;        ///< rewarded-video placement: 32 lowercase hexadecimal characters
    std::string native_id;       ///< native-advertisement placement: 32 lowercase hexadecimal characters
    std::string banner_id;       ///< banner placement: 32 lowercase hexadecimal characters
    std::string social_page;     ///< the maker's social page (http/https)
    std::string store_page;      ///< the game's store page (http/https)
};

/// Replaces the keys that `overrides` names in `settings`, after checking every one of them.
/// Returns "" on success; otherwise an error naming `label` (a file name, "scenario settings")
/// and the key, and `settings` is unchanged.
[[nodiscard]] std::string applySettingsJson(BuildSettings& settings, const nlohmann::json& overrides,
                                            std::string_view label);

/// Reads a settings file over `settings` (keys it does not name keep their values).
/// Returns "" on success; otherwise an error naming the file (and the key), `settings` unchanged.
[[nodiscard]] std::string applySettingsFile(BuildSettings& settings, const std::filesystem::path& file);

/// The settings file shipped with the game.
std::filesystem::path shippedSettingsFile(const Engine& engine);

/// The current engine's settings. On first use they are read from the shipped file; if that file
/// is bad, an error is logged and every setting is empty (the lookups then fail and shield).
const BuildSettings& buildSettings();
/// Replaces the current engine's settings (the executable after --settings, tests).
void setBuildSettings(BuildSettings settings);
/// Applies overrides to the current engine's settings (a scenario's "settings"). Returns "" or the error.
[[nodiscard]] std::string applySettingsOverrides(const nlohmann::json& overrides,
                                                 std::string_view label = "scenario settings");
/// Applies a settings file to the current engine's settings (`busgame --settings FILE`).
/// Returns "" or the error; on error the settings in use are unchanged.
[[nodiscard]] std::string applySettingsOverrideFile(const std::filesystem::path& file);

}  // namespace platform
