#pragma once
// The pictures beside the warnings, for players who cannot hear them: a rescue
// run on its way (while its ship waits to set off), the asteroid storm (while
// it lasts) and a lost life (for a while after it). Only with the comfort
// setting "SoundCuesSeen": the pictures are made once it is on, so without it
// the round has not one object more. They follow the game clock, so a paused
// round holds them as they are. Carried by the round controller.
#include <string>

#include "platform/World.h"

class SoundCues : public ComponentOf<SoundCues> {
public:
    TemplateRef cues;           // the row of pictures
    float lifeLostSeconds = 2;  // game seconds the lost-life picture stays

    void update() override;

private:
    ObjectRef row_;
    double lifeLostLeft_ = 0;
    float lastHeart_ = -1;  // lives seen in the last frame; -1 before the first
    void show(const std::string& name, bool on);
};
