/*
 * Narrows parsed JSON to the kind a caller needs, an object or a scalar's text, and reports any
 * other kind through `error`.
 */
#include "platform/json.h"

namespace platform::detail {

std::optional<nlohmann::json> parseJsonObject(std::string_view text, std::string& error) {
    std::string why;
    auto json = parseJson(text, why);
    if (!json) {
        error = "not valid JSON (" + why + ")";
        return std::nullopt;
    }
    if (!json->is_object()) {
        error = "expected a JSON object, got " + std::string(json->type_name());
        return std::nullopt;
    }
    return json;
}

// Strings lose their quotes, numbers and booleans keep their JSON spelling, and null becomes an
// empty text. For an object or array `out` stays unchanged.
bool jsonScalarText(const nlohmann::json& value, std::string& out, std::string& error) {
    if (value.is_string()) out = value.get<std::string>();
    else if (value.is_null()) out.clear();
    else if (value.is_number() || value.is_boolean()) out = value.dump();
    else {
        error = "expected a text, got " + std::string(value.type_name());
        return false;
    }
    return true;
}

}  // namespace platform::detail
