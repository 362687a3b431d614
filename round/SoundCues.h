#pragma once
// The pictures beside the warnings, for players who cannot hear them: a rescue
// run on its way (while its ship waits to set off), the asteroid storm (while
// it lasts) and a lost life (for a while after it). Shown only with the
// comfort setting "SoundCuesSeen"; they follow the game clock, so a paused
// round holds them as they are.
#include "platform/World.h"

class SoundCues : public ComponentOf<SoundCues> {
public:
    float lifeLostSeconds = 2;  // game seconds the lost-life picture stays

    void update() override;

private:
    double lifeLostLeft_ = 0;
    float lastHeart_ = -1;  // lives seen in the last frame; -1 before the first
};
