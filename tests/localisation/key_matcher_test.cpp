// The one-pass key finder of the language switch gives exactly what trying every key in order
// with a substring search gives.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "localisation/key_matcher.h"

namespace {

using localisation::KeyMatcher;

// Slow but plain reference for the matcher: it walks the keys in table order and returns the
// lowest index that occurs anywhere in the text, or -1. Empty keys are skipped because find("")
// succeeds at position 0, so a single one would claim every text that no earlier key matched.
int plainLoop(const std::vector<std::string>& keys, const std::string& text) {
    for (size_t k = 0; k < keys.size(); ++k)
        if (!keys[k].empty() && text.find(keys[k]) != std::string::npos) return static_cast<int>(k);
    return -1;
}

// The vector of views dies when this returns, so a built matcher must not depend on it. The
// strings behind the views belong to the caller and outlive each matcher used here.
KeyMatcher build(const std::vector<std::string>& keys) {
    std::vector<std::string_view> views(keys.begin(), keys.end());
    return KeyMatcher(views);
}

TEST(KeyMatcher, TheFirstKeyInTableOrderThatOccursWinsWhereverItIs) {
    // Longest first, as the table is sorted; "Level" sits inside "Level complete", "bc" inside
    // "abce", and "ş" is two bytes.
    const std::vector<std::string> keys = {"Level complete", "abce", "Level", "Quit", "bc", "ş", "e", ""};
    // Position in the text must not decide. In "abcabce" the key "bc" (4) is complete after three
    // bytes, yet the answer is 1, since "abce" occurs further on and stands earlier in the table.
    // "Level compl" breaks off inside key 0 and has to fall back to "Level", 2.
    const KeyMatcher m = build(keys);
    struct Case {
        const char* text;
        int key;
    } cases[] = {
        {"Level complete", 0}, {"Level 12", 2},   {"Quit Level", 2}, {"abcd", 4},  {"xabcex", 1}, {"abcabce", 1},
        {"Levelcomplete", 2},  {"Kapat ş", 5},    {"Quit", 3},   {"", -1},     {"xyz", -1},   {"Q", -1},
        {"the end", 6},        {"Level compl", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(m.firstKey(c.text), c.key) << c.text;
    EXPECT_EQ(build({}).firstKey("anything"), -1);
    EXPECT_EQ(build({"", ""}).firstKey("anything"), -1) << "empty keys match nothing";
}

TEST(KeyMatcher, AgreesWithTryingEveryKeyOnRandomTablesAndTexts) {
    std::mt19937 gen(11);
    // Four distinct symbols with 'a' drawn twice as often make keys that overlap, nest and repeat.
    // For a repeated key the lower index is expected, as in plainLoop.
    const std::string alphabet = "aab c";
    // Draws 1 to maxLen symbols, so neither a key nor a text is ever empty here.
    auto word = [&](int maxLen) {
        std::string s;
        int n = std::uniform_int_distribution<int>(1, maxLen)(gen);
        for (int i = 0; i < n; ++i) s += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(gen)];
        return s;
    };
    for (int table = 0; table < 200; ++table) {
        std::vector<std::string> keys;
        const int rows = std::uniform_int_distribution<int>(1, 12)(gen);
        for (int r = 0; r < rows; ++r) keys.push_back(word(5));
        const KeyMatcher m = build(keys);
        for (int t = 0; t < 20; ++t) {
            const std::string text = word(16);
            ASSERT_EQ(m.firstKey(text), plainLoop(keys, text)) << "table " << table << " text \"" << text << "\"";
        }
    }
}

TEST(KeyMatcher, ATableTooLargeForSmallStateNumbersMatchesTheSame) {
    // 3,000 keys of 30 letters: about 90,000 states, past what 16-bit moves can number.
    std::mt19937 gen(5);
    auto letters = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(gen));
        return s;
    };
    std::vector<std::string> keys;
    for (int k = 0; k < 3000; ++k) keys.push_back(letters(30));
    const KeyMatcher m = build(keys);
    // Takes every 97th key, 31 in all. The added letters make the match start after the first byte
    // and end before the last. The expected index comes from the bare key, which at 30 letters can
    // only contain itself or an equal key.
    for (int k = 0; k < 3000; k += 97) EXPECT_EQ(m.firstKey("x" + keys[static_cast<size_t>(k)] + "y"), plainLoop(keys, keys[static_cast<size_t>(k)]));
    for (int t = 0; t < 20; ++t) {
        // A random 30-letter key almost surely does not occur in 200 random letters, so these
        // texts check for false matches, with -1 as the likely answer.
        const std::string text = letters(200);
        EXPECT_EQ(m.firstKey(text), plainLoop(keys, text));
    }
}

TEST(KeyMatcher, SharedMatchersAreKeptPerKeyListAndOrder) {
    const std::vector<std::string_view> menu = {"Garage", "Play"}, swapped = {"Play", "Garage"}, longer = {"Garage", "Play", "Quit"};
    // Comparing two results of shared() compares the handles, so equality means the very same
    // matcher and not just one with equal keys.
    const auto first = KeyMatcher::shared(menu);
    EXPECT_EQ(KeyMatcher::shared(std::vector<std::string_view>(menu)), first) << "the same keys again";
    const auto other = KeyMatcher::shared(swapped);
    EXPECT_NE(other, first);
    EXPECT_EQ(first->firstKey("Play Garage"), 0);
    EXPECT_EQ(other->firstKey("Play Garage"), 0) << "its own order: Play first";
    EXPECT_EQ(other->firstKey("Garage"), 1);
    const auto third = KeyMatcher::shared(longer);
    EXPECT_EQ(third->firstKey("Quit"), 2);
    EXPECT_EQ(first->firstKey("Quit"), -1);
    // Older lists give way to newer ones; a matcher still held stays usable.
    for (int i = 0; i < 8; ++i) {
        // This string dies at the end of each pass, and with it the view that was handed to
        // shared().
        const std::string key = "key " + std::to_string(i);
        EXPECT_EQ(KeyMatcher::shared({key})->firstKey(key), 0);
    }
    EXPECT_EQ(first->firstKey("Garage"), 0);
    // Only the answer is checked, not that the handle equals first, because the list may have been
    // dropped and built anew by now.
    EXPECT_EQ(KeyMatcher::shared(menu)->firstKey("Play"), 1);
}

}  // namespace
