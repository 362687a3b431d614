#pragma once
// The side the round's controls sit on, fixed when the game scene starts (a
// change in the pause menu's settings takes effect in the next round): the
// right-hand layout of the data, or its mirror for a left hand.
#include "platform/World.h"

class HandSide {
public:
    static void start(bool left) { shared().left = left ? 1 : 0; }
    static bool left() { return shared().left == 1; }
    // Where a place at `x` of the right-hand layout is on the round's side.
    static float x(float rightHandX) { return left() ? -rightHandX : rightHandX; }

    // The side of the world's round, held by the world (World::state).
    struct Shared {
        int left = 0;
        template <class Name>
        static void scriptNames(Name name) {
            name("HandSide.left", &Shared::left);
        }
    };

private:
    static Shared& shared() { return world().state<Shared>(); }
};
