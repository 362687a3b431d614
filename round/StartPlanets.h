#pragma once
// Restarts planet spawning 2 s after its object is created (the burst of a
// lost ship carries it, so play resumes after the loss), unless something else
// stopped play in between.
#include "platform/Component.h"

class StartPlanets : public ComponentOf<StartPlanets> {
public:
    void onCreated() override { schedule<&StartPlanets::GoPlanets>(2); }
    void GoPlanets();
};
