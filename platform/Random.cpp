#include "platform/Random.h"

#include <algorithm>

int Random::range(int minInclusive, int maxExclusive) {
    if (recording_) intRanges_.emplace_back(minInclusive, maxExclusive);
    if (!ints_.empty()) {
        int v = ints_.front();
        ints_.pop_front();
        return v;
    }
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

float Random::range(float minInclusive, float maxInclusive) {
    if (!reals_.empty()) {
        float v = reals_.front();
        reals_.pop_front();
        return v;
    }
    if (maxInclusive <= minInclusive) return minInclusive;
    // Draw on a grid that reaches both ends.
    std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
    float v =
        minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(d(gen_)) / static_cast<float>(1u << 24));
    return std::clamp(v, minInclusive, maxInclusive);  // rounding must not step past either end
}
