#pragma once
// The game's one random generator. Integer draws exclude the upper bound,
// real draws include both bounds. Tests and scripts can queue the next values.
// The generator is std::mt19937, whose words the standard fixes; the mapping to
// ranges is our own, so a seed draws the same values on every build.
#include <cstdint>
#include <deque>
#include <random>
#include <utility>
#include <vector>

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }

    int range(int minInclusive, int maxExclusive);
    float range(float minInclusive, float maxInclusive);

    // The next integer / real draws return these, whatever range they ask.
    void queueInt(int v) { ints_.push_back(v); }
    void queueReal(float v) { reals_.push_back(v); }
    void clearQueues() {
        ints_.clear();
        reals_.clear();
    }

    // Tests can see which ranges the integer draws asked for, in order (queued
    // values ignore the range, so this is how a test pins it).
    void recordIntRanges(bool on) {
        recording_ = on;
        intRanges_.clear();
    }
    const std::vector<std::pair<int, int>>& intRanges() const { return intRanges_; }

private:
    // Uniform over [0, n), n > 0, without bias.
    std::uint32_t below(std::uint32_t n);

    std::mt19937 gen_;
    std::deque<int> ints_;
    std::deque<float> reals_;
    bool recording_ = false;
    std::vector<std::pair<int, int>> intRanges_;
};
