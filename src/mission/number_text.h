#pragma once
// How the mission's displays and diagnostic lines write numbers.
#include <string>

namespace mission {

/// The "{0:0,0}" pattern of the money displays: digit groups of three separated by ",", and at
/// least two digits (5 -> "05", 0 -> "00", 10000 -> "10,000", -5 -> "-05").
std::string groupedNumber(int value);

/// A float as the log lines write it: the shortest decimal text that reads back as the same
/// float ("0.5", "-1.25", "1e-05").
std::string floatText(float value);

/// "True" / "False", as the log lines write booleans.
inline const char* boolText(bool value) { return value ? "True" : "False"; }

}  // namespace mission
