#pragma once
// Arrays in the key-value store. An array named N of length n is the int key N + "_count" holding
// n and one key per element, N + "_" + i for i = 0 .. n-1 in plain decimal ("Busses_0"). This is
// the saved-game format: a later build reads what this one writes.
//
// A write stores the count and then the elements in index order, as one store transaction: a crash
// never leaves a count without its elements. Elements of an older, longer array beyond the new count
// stay in the store and are never read again.
//
// A read takes the stored count, with a guard against a damaged save: a count below 0 or above
// kMaxCount (no real array comes near it) is not believed, and the read takes the elements actually
// stored from N + "_0" upward, at most kMaxCount of them, logging one line under the tag
// "KeyStoreArray". The next write then stores them with a sound count. A missing element reads as
// the store's default (0, 0.0, "").
#include <string>
#include <string_view>
#include <vector>

struct KeyStoreArray {
    /// Longest array a read believes the stored count for (and the longest a write may store).
    static constexpr int kMaxCount = 100'000;

    static void SetInt(std::string_view name, const std::vector<int>& values);
    static std::vector<int> GetInt(std::string_view name);
    static void SetFloat(std::string_view name, const std::vector<float>& values);
    static std::vector<float> GetFloat(std::string_view name);
    static void SetString(std::string_view name, const std::vector<std::string>& values);
    static std::vector<std::string> GetString(std::string_view name);
};
