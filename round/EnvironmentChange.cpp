// The arrival in a new environment after the 5th and the 10th mission set, and
// the button-started spawners.
#include "round/EnvironmentChange.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "round/Appear.h"
#include "round/RescueRuns.h"

namespace {
const Vec3 blockBoxScale{5.7f, 1.976445f, 1};
}

void EnvironmentChange::MasgoofChange() {
    if (roundState().Environment == 2) roundState().masgoof = 1;
    if (roundState().Environment == 3) roundState().masgoof1 = 1;
}

void EnvironmentChange::NewEnv() {
    World& w = world();
    scene::hide(obj::TouchBackground);
    scene::show(obj::BottomBlockBox, blockBoxScale);
    for (const std::string& t : NameList{tmpl::NewEnvTxt, tmpl::NewEnvTut, tmpl::NewEnvParticle, tmpl::NewEnvParticle2})
        w.instantiate(t);
}

void EnvironmentChange::CosmicScreen() {
    World& w = world();
    for (const std::string& n : NameList{tmpl::NewEnvTxt.clone(), tmpl::NewEnvTut.clone(), tmpl::NewEnvParticle.clone(),
                                         tmpl::NewEnvParticle2.clone()})
        scene::destroy(n);
    w.instantiate(tmpl::CosmicTxt);
    w.instantiate(tmpl::EnvironmentTxts);
    scene::show(obj::BottomBlockBox, blockBoxScale);
    w.instantiate(tmpl::ExploreBtn);
}

void EnvironmentChange::ExplorePress() {
    scene::hide(obj::BottomBlockBox);
    roundState().StopPlanets = 0;
    scene::destroy(tmpl::LifeTxt.clone());
    scene::destroy(tmpl::CosmicTxt.clone());
    scene::destroy(tmpl::EnvironmentTxts.clone());
    roundState().HeatCheck = 1;
    scene::destroy(tmpl::ExploreBtn.clone());
    scene::show(obj::Touch, {0.7f, 0.7f, 1});
    scene::show(obj::TouchBackground, {0.8f, 0.8f, 1});
}

void EnvironmentChange::EnableBackground() { scene::show(obj::TouchBackground, {0.8f, 0.8f, 1}); }

void EnvironmentChange::Startbtnpress() {
    host_.repeat<&Appear::RandomAppear>(0.1, Appear::spawnPeriod());
    host_.repeat<&RescueRuns::TrailSpawn>(2, Appear::runPeriod());
    host_.schedule<&Appear::Missions>(1);
}
