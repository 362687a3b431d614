#pragma once
// The side the round's controls sit on, fixed when the game scene starts (a
// change in the pause menu's settings takes effect in the next round): the
// right-hand layout of the data, or its mirror for a left hand.
class HandSide {
public:
    static void start(bool left) { left_ = left; }
    static bool left() { return left_; }
    // Where a place at `x` of the right-hand layout is on the round's side.
    static float x(float rightHandX) { return left_ ? -rightHandX : rightHandX; }

private:
    static inline bool left_ = false;
};
