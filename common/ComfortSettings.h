#pragma once
// The comfort settings as the game reads them while it plays: the settings
// panel stores them, and an absent key (0) is the game as it always was.
#include "common/Store.h"

namespace comfort {
// Full-screen glows and flashes toned down.
inline bool reducedMotion() { return store::getInt(keys::ReducedMotion) == 1; }
// A picture beside each warning the game gives.
inline bool soundCuesSeen() { return store::getInt(keys::SoundCuesSeen) == 1; }
}  // namespace comfort
