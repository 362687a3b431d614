#pragma once
// The screen's shape as every layout reads it: height ÷ width in single
// precision. A screen is tall at 1.9 or more (1080x2052 comes out as exactly
// 1.9f, so it is tall); a few places move only on a screen of more than 1.9.
#include "platform/World.h"

namespace screen {

inline constexpr float TallAspect = 1.9f;

// Height ÷ width of the screen as it is now.
inline float aspect() {
    const World& w = world();
    return static_cast<float>(w.screenHeight()) / static_cast<float>(w.screenWidth());
}

inline bool isTall(float aspect) { return aspect >= TallAspect; }
// More than 1.9: a screen of exactly 1.9 keeps the ordinary place.
inline bool isMoreThanTall(float aspect) { return aspect > TallAspect; }

}  // namespace screen
