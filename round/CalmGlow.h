#pragma once
// A glow that can fill much of the screen (a blast's flash, a shock ring):
// with reduced motion its brightness is scaled down at every moment of its
// clips, so it still shows where the blast is without flashing the screen.
#include "platform/World.h"

class CalmGlow : public ComponentOf<CalmGlow> {
public:
    float alpha = 0.25f;  // the share of its opacity the glow keeps with reduced motion

    void onCreated() override;
};
