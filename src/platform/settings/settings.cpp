/*
 * Holds the build settings as a service of the current engine, filled from the shipped JSON file
 * on first use and changed afterwards by override objects or files. One key table drives the
 * lookup, the value checks, the list of known names and the test for missing keys. File input is
 * parsed and then takes the same path as a JSON object, and an empty string returned from that
 * path means success. A shipped file that is rejected or incomplete leaves the whole service empty
 * rather than half filled.
 */
#include "platform/settings.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"

namespace platform {
namespace {

using Json = nlohmann::json;

enum class Kind { Address, ProductId, Placement };

struct Key {
    const char* name;
    // A pointer to member, so that one table row is enough to both read and write its field in any
    // BuildSettings object.
    std::string BuildSettings::*member;
    Kind kind;
};

constexpr Key kKeys[] = {
    {"ip_service", &BuildSettings::ip_service, Kind::Address},
    {"switch_service", &BuildSettings::switch_service, Kind::Address},
    {"product_id", &BuildSettings::product_id, Kind::ProductId},
    {"video_id", &BuildSettings::video_id, Kind::Placement},
    {"native_id", &BuildSettings::native_id, Kind::Placement},
    {"banner_id", &BuildSettings::banner_id, Kind::Placement},
    {"social_page", &BuildSettings::social_page, Kind::Address},
    {"store_page", &BuildSettings::store_page, Kind::Address},
};

const Key* findKey(std::string_view name) {
    for (const Key& k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}

bool isAddress(const std::string& v) {
    size_t rest = v.rfind("https://", 0) == 0 ? 8 : v.rfind("http://", 0) == 0 ? 7 : 0;
    if (rest == 0 || v.size() == rest) return false;
    // No spaces or control characters: the address goes to the network library and the browser as is.
    return std::none_of(v.begin(), v.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
}

bool allOf(const std::string& v, size_t length, std::string_view alphabet) {
    return v.size() == length && v.find_first_not_of(alphabet) == std::string::npos;
}

/// "" when `value` fits the key, otherwise what was expected.
std::string check(const Key& key, const Json& value) {
    // Must come before get<std::string>(), which throws on a value of another type.
    if (!value.is_string()) return "expected a string, got " + jsonExcerpt(value);
    const std::string v = value.get<std::string>();
    // The value is quoted cut: a file may hold any length of text there.
    const std::string got = "\"" + textExcerpt(v) + "\"";
    switch (key.kind) {
        case Kind::Address:
            if (!isAddress(v)) return "expected an http:// or https:// address without spaces, got " + got;
            break;
        case Kind::ProductId:
            if (!allOf(v, 8, "0123456789")) return "expected 8 decimal digits, got " + got;
            break;
        case Kind::Placement:
            if (!allOf(v, 32, "0123456789abcdef"))
                return "expected 32 lowercase hexadecimal characters, got " + got;
            break;
    }
    return "";
}

struct SettingsService : EngineService {
    BuildSettings value;
};

SettingsService& settingsService() {
    Engine& engine = Engine::current();
    if (auto* s = engine.service<SettingsService>()) return *s;
    // Registered before the file is read, so a failed load also leaves a service behind: later
    // calls find it and neither read the file nor log the error again.
    auto& s = engine.addService(std::make_unique<SettingsService>());
    const auto file = shippedSettingsFile(engine);
    BuildSettings loaded;
    std::string error = applySettingsFile(loaded, file);
    // Only the shipped file must name every key; overrides may hold just a few. An empty field
    // does mean an absent key, since check() accepts no empty string. Once `error` is set the
    // remaining keys are skipped, so the first missing one is reported.
    for (const Key& k : kKeys)
        if (error.empty() && (loaded.*k.member).empty())
            error = "settings file \"" + file.string() + "\": key \"" + k.name + "\" is missing";
    if (error.empty()) s.value = std::move(loaded);
    else logError("Settings", error + "; every setting is left empty");
    return s;
}

}  // namespace

std::string applySettingsJson(BuildSettings& settings, const Json& overrides, std::string_view label) {
    const std::string where(label);
    if (!overrides.is_object()) return where + ": expected an object of settings, got " + jsonExcerpt(overrides);
    // Changes go to a copy that replaces `settings` only after the last key has passed. An error
    // at the third key therefore also drops the first two.
    BuildSettings next = settings;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const Key* key = findKey(it.key());
        if (!key) {
            std::string names;
            for (const Key& k : kKeys) names += (names.empty() ? "" : ", ") + std::string(k.name);
            return where + ": unknown key \"" + textExcerpt(it.key()) + "\" (known: " + names + ")";
        }
        if (std::string why = check(*key, it.value()); !why.empty())
            return where + ": key \"" + it.key() + "\": " + why;
        // Parsed as next.*(key->member), because -> binds tighter than .* does.
        next.*key->member = it.value().get<std::string>();
    }
    settings = std::move(next);
    return "";
}

std::string applySettingsFile(BuildSettings& settings, const std::filesystem::path& file) {
    const std::string label = "settings file \"" + file.string() + "\"";
    std::string error;
    auto json = readJsonFile(file, file_cap::kSettings, error);
    if (!json) return label + ": " + error;
    return applySettingsJson(settings, *json, label);
}

std::filesystem::path shippedSettingsFile(const Engine& engine) {
    return engine.assetsDir() / "settings.json";
}

const BuildSettings& buildSettings() { return settingsService().value; }

// Going through settingsService() loads the shipped file first, so a later first read cannot
// replace the settings given here.
void setBuildSettings(BuildSettings settings) { settingsService().value = std::move(settings); }

// Starts from the current values, so successive overrides add up and the last one to name a key
// wins.
std::string applySettingsOverrides(const Json& overrides, std::string_view label) {
    return applySettingsJson(settingsService().value, overrides, label);
}

std::string applySettingsOverrideFile(const std::filesystem::path& file) {
    return applySettingsFile(settingsService().value, file);
}

}  // namespace platform
