#pragma once
// Coins, power-up stock and score are counts the player sees. Every change to
// one goes through here: an addition that would pass the largest int stays at
// it (no wrap to a negative count), and a count never drops below 0.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace counters {

inline int add(int count, int amount) {
    const std::int64_t sum = static_cast<std::int64_t>(count) + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace counters
