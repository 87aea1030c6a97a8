#pragma once
// Small checks of a scenario's JSON; each throws ScenarioError with `where` in the message.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/scenario/model.h"

namespace app::scenario {

[[noreturn]] inline void fail(const std::string& where, const std::string& what) { throw ScenarioError(where + ": " + what); }

inline void needString(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_string()) fail(where, std::string("\"") + key + "\" must be a string");
}

/// The longest duration a step may name: a run of frames that long is already days of play.
inline constexpr double kMaxStepSeconds = 1e6;

/// An integer the game's int fields and store keys can hold.
inline bool fitsInt(const Json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    return v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
}

/// A number that converts to float without leaving its range.
inline bool fitsFloat(const Json& v) { return v.is_number() && std::fabs(v.get<double>()) <= FLT_MAX; }

/// A duration in seconds: from 0 to kMaxStepSeconds.
inline void needSeconds(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    if (j[key].get<double>() < 0) fail(where, std::string("\"") + key + "\" must not be negative");
    if (j[key].get<double>() > kMaxStepSeconds) fail(where, std::string("\"") + key + "\" must be at most 1000000 seconds");
}

inline void allowOnly(const Json& j, std::initializer_list<std::string_view> keys, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) fail(where, "unknown key \"" + it.key() + "\"");
}

}  // namespace app::scenario
