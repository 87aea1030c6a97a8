/*
 * Translates between keys and their names through one table indexed by the enum's value.
 * keyFromName() searches it without regard to case, and keyName() indexes it directly.
 */
#include <algorithm>
#include <cctype>
#include <string>

#include "platform/input.h"

namespace platform {

namespace {

// Must stay in the order of Key. The assertion below catches a missing or extra name, but not two
// swapped ones.
constexpr std::string_view kNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Up", "Down", "Left", "Right", "Space",
    "Return", "Escape", "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl", "RightControl"};
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));

bool sameLetters(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal with one end iterator would read past a shorter
    // b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    // Extra spellings accepted on input only; keyName() gives "Return" and "Escape".
    if (sameLetters(name, "Enter")) return Key::Return;
    if (sameLetters(name, "Esc")) return Key::Escape;
    // Index 0 is skipped, so the text "None" gives nullopt.
    for (size_t i = 1; i < std::size(kNames); ++i)
        if (sameLetters(name, kNames[i])) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view keyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < std::size(kNames) ? kNames[i] : "None";
}

}  // namespace platform
