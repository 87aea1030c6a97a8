#pragma once
// Save-store values as scenarios write, check and trace them: a JSON integer is an int, a number
// with a fraction part a float, a string a string.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/store.h"

namespace app::scenario {

using Json = nlohmann::json;

nlohmann::json storeValueJson(const platform::StoreValue& v);
/// Every key of the store and its value.
Json storeJson(const platform::Store& store);
/// Writes the keys of `values` in one transaction.
void writeStoreValues(platform::Store& store, const Json& values);
/// Checks an object of store keys; throws ScenarioError with `where` in the message.
void checkStoreValues(const Json& values, const std::string& where);
/// Whether a stored value matches the expected JSON (int, float with a tolerance, or string).
bool storeMatches(const platform::StoreValue& got, const Json& want);

}  // namespace app::scenario
