#pragma once
// The side the round's controls sit on, fixed when the game scene starts (a
// change in the pause menu's settings takes effect in the next round): the
// right-hand layout of the data, or its mirror for a left hand.
#include "platform/ClassWide.h"

class HandSide {
public:
    static void start(bool left) { left_ = left ? 1 : 0; }
    static bool left() { return left_ == 1; }
    // Where a place at `x` of the right-hand layout is on the round's side.
    static float x(float rightHandX) { return left() ? -rightHandX : rightHandX; }

private:
    static inline ClassWide<int> left_{"HandSide.left", 0};
};
