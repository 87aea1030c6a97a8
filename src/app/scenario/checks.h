#pragma once
// Small checks of a scenario's JSON; each throws ScenarioError with `where` in the message.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/scenario/model.h"

namespace app::scenario {

[[noreturn]] inline void fail(const std::string& where, const std::string& what) { throw ScenarioError(where + ": " + what); }

inline void needString(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string()) fail(where, std::string("\"") + key + "\" must be a string");
}

inline void needNumber(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    if (j[key].get<double>() < 0) fail(where, std::string("\"") + key + "\" must not be negative");
}

inline void allowOnly(const Json& j, std::initializer_list<std::string_view> keys, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) fail(where, "unknown key \"" + it.key() + "\"");
}

}  // namespace app::scenario
