#include "platform/Random.h"

#include <algorithm>

// The mapping from the generator's 32-bit words to a range is our own, not the
// standard library's distributions: those differ between libraries, and one
// seed must draw the same values on every build of the game.

std::uint32_t Random::below(std::uint32_t n) {
    // Lemire's multiply-and-reject: the high word of word * n is uniform over
    // [0, n) once the few low words that would favour some results are redrawn.
    std::uint64_t m = static_cast<std::uint64_t>(gen_()) * n;
    auto low = static_cast<std::uint32_t>(m);
    if (low < n) {
        std::uint32_t threshold = (0u - n) % n;  // 2^32 mod n
        while (low < threshold) {
            m = static_cast<std::uint64_t>(gen_()) * n;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (recording_) intRanges_.emplace_back(minInclusive, maxExclusive);
    if (!ints_.empty()) {
        int v = ints_.front();
        ints_.pop_front();
        return v;
    }
    if (maxExclusive <= minInclusive) return minInclusive;
    // The width fits in 32 bits even for the widest int range.
    auto width = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + below(width));
}

float Random::range(float minInclusive, float maxInclusive) {
    if (!reals_.empty()) {
        float v = reals_.front();
        reals_.pop_front();
        return v;
    }
    if (maxInclusive <= minInclusive) return minInclusive;
    // Draw on a grid of 2^24 + 1 points that reaches both ends.
    constexpr std::uint32_t Steps = 1u << 24;
    float v = minInclusive +
              (maxInclusive - minInclusive) * (static_cast<float>(below(Steps + 1)) / static_cast<float>(Steps));
    return std::clamp(v, minInclusive, maxInclusive);  // rounding must not step past either end
}
