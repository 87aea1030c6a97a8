/*
 * Carries save-store values between JSON and the typed store: checking, writing, dumping and
 * comparing them. The JSON number type decides the stored type, so 2 is an int and 2.0 a float.
 * checkStoreValues must accept an object before writeStoreValues gets it, because the writer
 * converts without range tests.
 */
#include "app/scenario/store_values.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/scenario/checks.h"

namespace app::scenario {

Json storeValueJson(const platform::StoreValue& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return nullptr;
}

Json storeJson(const platform::Store& store) {
    Json o = Json::object();
    for (auto& [k, v] : store.all()) o[k] = storeValueJson(v);
    return o;
}

void writeStoreValues(platform::Store& store, const Json& values) {
    // Lives until the function returns, so all the writes of the loop fall inside it.
    platform::StoreTransaction tx(store);
    for (auto it = values.begin(); it != values.end(); ++it) {
        const Json& v = it.value();
        // Tested before is_number, which is also true for integers and would store them as floats.
        if (v.is_number_integer()) store.setInt(it.key(), v.get<int>());
        else if (v.is_number()) store.setFloat(it.key(), v.get<float>());
        else store.setString(it.key(), v.get<std::string>());
    }
}

void checkStoreValues(const Json& j, const std::string& where) {
    if (!j.is_object()) fail(where, "expected an object of store keys");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Json& v = it.value();
        if (!v.is_number() && !v.is_string())
            fail(where, "key \"" + it.key() + "\": a store value is an integer, a number or a string");
        if (v.is_number_integer() && !fitsInt(v)) fail(where, "key \"" + it.key() + "\": integer out of the 32-bit range");
        if (v.is_number_float() && !fitsFloat(v)) fail(where, "key \"" + it.key() + "\": number out of the range of a float");
    }
}

bool storeMatches(const platform::StoreValue& got, const Json& want) {
    if (want.is_number_integer()) return std::holds_alternative<int>(got) && std::get<int>(got) == want.get<int>();
    if (want.is_number()) {
        // The tolerance is 0.0001 up to magnitude 1 and grows with the stored value beyond it: a
        // stored 1000 allows a difference of about 0.1.
        if (auto* f = std::get_if<float>(&got)) return std::fabs(*f - want.get<float>()) <= 1e-4f * std::max(1.f, std::fabs(*f));
        return false;
    }
    if (want.is_string()) return std::holds_alternative<std::string>(got) && std::get<std::string>(got) == want.get<std::string>();
    return false;
}

}  // namespace app::scenario
