#pragma once
// The orb that flies from a broken combo planet into the combo pipe. Every orb
// heads for the one shared target, the pipe's fill edge at the latest multiplier.
#include "platform/ClassWide.h"
#include "platform/Component.h"

class ComboLerp : public ComponentOf<ComboLerp> {
public:
    static inline ClassWide<Vec3> Cointo{"ComboLerp.Cointo"};      // the flight target of every orb in flight
    static inline ClassWide<Vec3> Coinfrom{"ComboLerp.Coinfrom"};  // where the newest orb started
    int LerpSpeed = 10;                                            // units per second, drawn at creation
    float x = 0;                                                   // the target's horizontal coordinate

    // Where along the pipe (at height PipeY) the orbs of a multiplier land.
    static constexpr float PipeLeft = -1.4f, StepWidth = 0.1725f, PipeY = 4.46f, PipeZ = -3.98f;
    // The pipe's centre in the right-hand layout; the left-hand one mirrors it.
    static constexpr float PipeCentreX = 0.2275f;
    static float targetX(int multiplier) { return PipeLeft + static_cast<float>(multiplier - 1) * StepWidth; }

    void onCreated() override;
    void update() override;
};
