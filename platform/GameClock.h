#pragma once
// Game time counts whole ticks, and seconds are derived from them, never summed:
// a frame of 1/60 s is 1000 ticks, so nine frames are exactly 0.15 s whatever the
// clock reads, and slow time's 0.7 makes a frame of 700 ticks. Every comparison
// of game times at frame boundaries is then exact.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gameclock {

using Ticks = std::int64_t;
constexpr Ticks PerSecond = 60000;

// Far beyond any delay the game uses; keeps the conversion in range.
constexpr double MaxSeconds = 1e9;

inline Ticks fromSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    return std::llround(std::clamp(seconds, -MaxSeconds, MaxSeconds) * PerSecond);
}
inline double toSeconds(Ticks t) { return static_cast<double>(t) / PerSecond; }

}  // namespace gameclock
