// The arrival in a new environment after the 5th and the 10th mission set, and
// the button-started spawners.
#include "round/Appear.h"
#include "round/SceneHelpers.h"

namespace {
const Vec3 blockBoxScale{5.7f, 1.976445f, 1};
}

void Appear::MasgoofChange() {
    if (Environment == 2) masgoof = 1;
    if (Environment == 3) masgoof1 = 1;
}

void Appear::NewEnv() {
    World& w = world();
    scene::hide("TouchBackground");
    scene::show("BottomBlockBox", blockBoxScale);
    for (const char* t : {"NewEnvTxt", "NewEnvTut", "NewEnvParticle", "NewEnvParticle2"}) w.instantiate(t);
}

void Appear::CosmicScreen() {
    World& w = world();
    for (const char* n : {"NewEnvTxt(Clone)", "NewEnvTut(Clone)", "NewEnvParticle(Clone)", "NewEnvParticle2(Clone)"})
        scene::destroy(n);
    w.instantiate("CosmicTxt");
    w.instantiate("EnvironmentTxts");
    scene::show("BottomBlockBox", blockBoxScale);
    w.instantiate("ExploreBtn");
}

void Appear::ExplorePress() {
    scene::hide("BottomBlockBox");
    StopPlanets = 0;
    scene::destroy("LifeTxt(Clone)");
    scene::destroy("CosmicTxt(Clone)");
    scene::destroy("EnvironmentTxts(Clone)");
    HeatCheck = 1;
    scene::destroy("ExploreBtn(Clone)");
    scene::show("Touch", {0.7f, 0.7f, 1});
    scene::show("TouchBackground", {0.8f, 0.8f, 1});
}

void Appear::EnableBackground() { scene::show("TouchBackground", {0.8f, 0.8f, 1}); }

void Appear::Startbtnpress() {
    repeat("RandomAppear", 0.1, spawnPeriod());
    repeat("TrailSpawn", 2, runPeriod());
    schedule("Missions", 1);
}
