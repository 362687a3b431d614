#pragma once
// The combo sound climbs with the multiplier: its pitch is raised by 0.05 per
// step of the multiplier when it is created (x10 turns a pitch of 1 into 1.5).
#include "platform/Component.h"

class SoundSource;

class ComboPitch : public ComponentOf<ComboPitch> {
public:
    SoundSource* thisAudio = nullptr;  // the sound source on the same object
    void onCreated() override;
};
