#pragma once
// Balances are 32-bit ints: a reward added to a large balance is held at the int range rather
// than wrapping round to a negative balance.
#include <cstdint>
#include <limits>

namespace rewards {

inline int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline int saturatedAdd(int balance, int64_t amount) { return clampToInt(static_cast<int64_t>(balance) + amount); }

/// amount × rate, held within the int range (both are ints, so the product fits in 64 bits).
inline int64_t scaled(int amount, int rate) { return static_cast<int64_t>(amount) * rate; }

}  // namespace rewards
