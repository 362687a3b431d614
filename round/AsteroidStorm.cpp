#include "round/AsteroidStorm.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"
#include "round/Astroid.h"
#include "round/RescueRuns.h"
#include "round/RoundEnd.h"
#include "round/Steel.h"

namespace {

struct Stream {
    const OperationName& spawner;
    double firstAfter, period;
};
// The opening wave of five kinds, then two faster kinds once 11 asteroids are smashed.
const Stream OpeningWave[] = {{operation<&AsteroidStorm::AstroidSpawn1>(), 2.7, 3.5},
                              {operation<&AsteroidStorm::AstroidSpawn2>(), 3.4, 3.5},
                              {operation<&AsteroidStorm::AstroidSpawn3>(), 4.1, 3.5},
                              {operation<&AsteroidStorm::AstroidSpawn4>(), 4.8, 3.5},
                              {operation<&AsteroidStorm::AstroidSpawn5>(), 5.5, 3.5}};
const Stream SecondWave[] = {{operation<&AsteroidStorm::AstroidSpawn6>(), 0.5, 3.1},
                             {operation<&AsteroidStorm::AstroidSpawn7>(), 1.5, 3.1}};

const TemplateName* const AsteroidKinds[] = {&tmpl::Astroid,  &tmpl::Astroid2, &tmpl::Astroid3, &tmpl::Astroid4,
                                             &tmpl::Astroid5, &tmpl::Astroid6, &tmpl::Astroid7};

void spawnAsteroid(const TemplateName& templateName) {
    // The power-up menu holds the storm: the repetition goes on, but nothing comes.
    if (roundState().PausedAstroids != 0) return;
    world().instantiate(templateName);
}

// The first asteroid of a kind that is not already on its way out.
GameObject* firstLive(const std::string& name) {
    for (GameObject* o : world().findAll(name))
        if (!o->destroyed()) return o;
    return nullptr;
}

void setPipeOutlineTrigger(bool enabled) {
    if (GameObject* o = scene::find(obj::pipe_outline); o && o->trigger) o->trigger->enabled = enabled;
}

}  // namespace

void AsteroidStorm::cancelAsteroidStreams() {
    for (const Stream& s : SecondWave) host_.cancel(s.spawner);
    for (const Stream& s : OpeningWave) host_.cancel(s.spawner);
}

void AsteroidStorm::stormFrameSteps() {
    World& w = world();
    if (roundState().AstroidActive == 1 && roundState().DoOnce == 0 && roundState().PausedAstroids == 0) {
        // The board is cleared and the steel planet comes, with the storm's title and the touch hint.
        roundState().AstroidCount = 0;
        host_.repeat<&RoundEnd::PlanetDestroy>(0, 0.2);
        scene::hide(obj::TouchBackground);
        for (const std::string& t : NameList{tmpl::AstroidTxt, tmpl::SteelPlanet, tmpl::AstroidTut, tmpl::AstroidArrow})
            w.instantiate(t);
        for (const Stream& s : OpeningWave) host_.repeat(s.spawner, s.firstAfter, s.period);
        host_.schedule<&AsteroidStorm::AstroidPause>(2);
        host_.schedule<&RescueRuns::DestroyTrail>(1);
        w.destroy(RescueRuns::runOnScreen(roundState().Spaceship));
        roundState().DoOnce = 1;
    }
    if (roundState().AstroidCount > 10 && roundState().AstroidOnce == 0) {
        for (const Stream& s : SecondWave) host_.repeat(s.spawner, s.firstAfter, s.period);
        roundState().AstroidOnce = 1;
    }
    if (roundState().AstroidCount > 30) {
        // The storm is over: its streams stop, its last asteroids burst and the planets return.
        cancelAsteroidStreams();
        host_.schedule<&AsteroidStorm::AstroidDestroy>(0);
        roundState().AstroidActive = roundState().AstroidOnce = roundState().AstroidCount = 0;
        scene::destroy(tmpl::SteelPlanet.clone());
        roundState().PlanetCount = 0;
        store::setReal(keys::PlanetCount, roundState().PlanetCount);
        scene::show(obj::TouchBackground, {0.8f, 0.8f, 1});
        AstroidEnd();
        roundState().DoOnce = 0;
    }
}

void AsteroidStorm::AstroidSpawn1() { spawnAsteroid(tmpl::Astroid); }
void AsteroidStorm::AstroidSpawn2() { spawnAsteroid(tmpl::Astroid2); }
void AsteroidStorm::AstroidSpawn3() { spawnAsteroid(tmpl::Astroid3); }
void AsteroidStorm::AstroidSpawn4() { spawnAsteroid(tmpl::Astroid4); }
void AsteroidStorm::AstroidSpawn5() { spawnAsteroid(tmpl::Astroid5); }
void AsteroidStorm::AstroidSpawn6() { spawnAsteroid(tmpl::Astroid6); }
void AsteroidStorm::AstroidSpawn7() { spawnAsteroid(tmpl::Astroid7); }

// Two seconds into a storm the game stands still until the player touches the steel planet.
void AsteroidStorm::AstroidPause() {
    world().destroy(RescueRuns::runOnScreen(roundState().Spaceship));
    // Not over the mission-complete screen; and only the steel planet's first touch ends the
    // freeze, so there is none once the planet is gone (a storm cut short in its first seconds).
    if (scene::exists(tmpl::ContinueBtn.clone()) || !scene::exists(tmpl::SteelPlanet.clone())) return;
    world().setTimeScale(0);
    setPipeOutlineTrigger(false);
}

// The combo outline catches orbs again. The steel planet's press runs it (the touch that
// ends the freeze), and every end of a storm, so that a freeze ended another way (a
// skip, resuming from the pause menu) does not leave the orbs uncaught.
void AsteroidStorm::AstroidEnd() { setPipeOutlineTrigger(true); }

// One pass: the first asteroid of each kind bursts with a floating label and the break sounds.
void AsteroidStorm::AstroidDestroy() {
    World& w = world();
    for (const TemplateName* kind : AsteroidKinds) {
        GameObject* asteroid = firstLive(kind->clone());
        if (!asteroid) continue;
        const Vec3 at = asteroid->position();
        if (!host_.MissionPlanetDeathParticle.name.empty())
            w.instantiate(host_.MissionPlanetDeathParticle.name, at, host_.object().rotation());
        // The label keeps the model's text, the current multiplier.
        if (GameObject* label = w.instantiate(host_.ComboText.name, at, 0.0f)) {
            roundState().textectile = ObjectRef{"", label->id()};
            Appear::aimScoreLabel(label);
        }
        w.destroy(asteroid);
        host_.playSound(host_.Thump);
        host_.PlanetBreakSound();
    }
}

void registerStormOps(TypeBuilder<Appear>& t) {
    t.op<&AsteroidStorm::AstroidSpawn1>("AstroidSpawn1")
        .op<&AsteroidStorm::AstroidSpawn2>("AstroidSpawn2")
        .op<&AsteroidStorm::AstroidSpawn3>("AstroidSpawn3")
        .op<&AsteroidStorm::AstroidSpawn4>("AstroidSpawn4")
        .op<&AsteroidStorm::AstroidSpawn5>("AstroidSpawn5")
        .op<&AsteroidStorm::AstroidSpawn6>("AstroidSpawn6")
        .op<&AsteroidStorm::AstroidSpawn7>("AstroidSpawn7")
        .op<&AsteroidStorm::AstroidPause>("AstroidPause")
        .op<&AsteroidStorm::AstroidEnd>("AstroidEnd")
        .op<&AsteroidStorm::AstroidDestroy>("AstroidDestroy");
}
