/*
 * Turns numbers into text independently of the locale.
 */
#include "mission/number_text.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace mission {

std::string groupedNumber(int value) {
    // Through a 64-bit magnitude so that INT_MIN has a positive counterpart.
    int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains: 1250 gets one at i = 1.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::string floatText(float value) {
    char buf[32];
    // to_chars writes no terminating zero, so res.ptr marks the end.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

}  // namespace mission
