#pragma once
// The player's settings as the game reads them, each from its saved key. A
// key that is absent or holds a value out of its range reads as 0, the game
// as it always was.
#include "common/Store.h"

namespace settings {

// The value of a setting with `count` choices (0 to count - 1).
inline int choice(const SavedKey& k, int count) {
    const int v = store::getInt(k);
    return v >= 0 && v < count ? v : 0;
}

inline bool reducedMotion() { return choice(keys::ReducedMotion, 2) == 1; }
inline bool soundCuesSeen() { return choice(keys::SoundCuesSeen, 2) == 1; }
// The colour marks are read with the world they are drawn for: colour_marks::on (common/ColourMarks.h).
inline int language() { return choice(keys::Language, 10); }

// Labels drawn larger: normal, large, largest.
inline int textSize() { return choice(keys::TextSize, 3); }
inline float textScale() {
    constexpr float scales[] = {1.0f, 1.15f, 1.3f};
    return scales[textSize()];
}

// The round's controls on the left: the pause button and the floating power
// button's resting side, with the top bar mirrored around them.
inline bool leftHand() { return choice(keys::LeftHand, 2) == 1; }
// +1 on the right-hand layout, -1 on the left-hand one: multiplies an x.
inline float handSide() { return leftHand() ? -1.0f : 1.0f; }

// The assist speeds: the share of the game clock a round runs at.
inline int gameSpeed() { return choice(keys::GameSpeed, 3); }
inline float gameSpeedOf(int choice) {
    constexpr float paces[] = {1.0f, 0.8f, 0.6f};
    return choice >= 0 && choice < 3 ? paces[choice] : 1.0f;
}
inline int gameSpeedPercent(int choice) {
    constexpr int percents[] = {100, 80, 60};
    return choice >= 0 && choice < 3 ? percents[choice] : 100;
}
inline bool assisted() { return gameSpeed() != 0; }

}  // namespace settings
