// The planet spawner: one spawn attempt per call, and the go signal.
#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"
#include "round/RoundEnd.h"

namespace {

// The run template of each equipped ship; its instance is the run on screen.
const std::string& runInstanceName(int ship) {
    switch (ship) {
        case 1:
            return tmpl::TrailShield.clone();
        case 2:
            return tmpl::TrailExplode.clone();
        case 3:
            return tmpl::TrailGold.clone();
        default:
            return tmpl::Trail.clone();
    }
}

std::optional<Box> runBox(const ObjectRef& run) {
    GameObject* o = run.get();
    if (!o) return std::nullopt;
    auto shape = o->worldTrigger();
    if (!shape) return std::nullopt;
    return shape->bounds();
}

// The ordinary planet for a kind draw in an environment; `second` picks the
// second template of a two-template cell.
const TemplateName* kindTemplate(int kind, int environment, bool second) {
    if (environment <= 1) {
        static const TemplateName* const env1[] = {nullptr,           &tmpl::PurplePlanet, &tmpl::GoldPlanet,
                                                   &tmpl::RedPlanet2, &tmpl::RedPlanet3,   &tmpl::RedPlanet4,
                                                   &tmpl::RedPlanet5};
        return kind >= 1 && kind <= 6 ? env1[kind] : nullptr;
    }
    if (environment == 2) {
        switch (kind) {
            case 1:
                return second ? &tmpl::LifePlanet6 : &tmpl::PurplePlanet;
            case 2:
                return &tmpl::GoldPlanet;
            case 3:
                return &tmpl::Drag_Block;
            case 4:
                return second ? &tmpl::LifePlanet2 : &tmpl::RedPlanet3;
            case 5:
                return second ? &tmpl::LifePlanet3 : &tmpl::RedPlanet4;
            case 6:
                return second ? &tmpl::LifePlanet5 : &tmpl::RedPlanet5;
            default:
                return nullptr;
        }
    }
    switch (kind) {
        case 1:
            return second ? &tmpl::BigPlanet1 : &tmpl::LifePlanet6;
        case 2:
            return &tmpl::GoldPlanet;
        case 3:
            return &tmpl::Drag_Block;
        case 4:
            return second ? &tmpl::BigPlanet2 : &tmpl::LifePlanet2;
        case 5:
            return second ? &tmpl::BigPlanet3 : &tmpl::LifePlanet3;
        case 6:
            return second ? &tmpl::BigPlanet4 : &tmpl::LifePlanet5;
        case 7:
            return &tmpl::BigPlanet5;
        default:
            return nullptr;
    }
}

// Cells of the kind table that get the size jitter: every environment-1 planet and the gold planet.
bool kindJitters(int kind, int environment) { return environment <= 1 ? kind >= 1 && kind <= 6 : kind == 2; }

bool kindHasTwoTemplates(int kind, int environment) {
    return environment >= 2 && (kind == 1 || kind == 4 || kind == 5 || kind == 6);
}

}  // namespace

void Appear::placePlanet(const std::string& templateName, float x, float y, bool jitter, float j) {
    roundState().PlanetCount += 1;
    store::setReal(keys::PlanetCount, roundState().PlanetCount);
    GameObject* p = world().instantiate(templateName);
    if (!p) return;
    p->localPosition = {x, y, -1};
    if (jitter) {
        // The object grows by j, and once more by j through its circle trigger, which
        // sits on the same object: picture and touch area both grow by 2j.
        p->localScale += Vec3{j, j, 0};
        if (p->trigger && p->trigger->shape == TriggerShape::Circle) p->localScale += Vec3{j, j, 0};
    }
}

void Appear::RandomAppear() {
    World& w = world();
    roundState().Heart = store::getReal(keys::Heart);
    if (roundState().Heart <= 4) {
        // The round is lost: this host's calls stop (this call still goes on). A
        // continue offer the frame update has just asked for is not one of them.
        const bool offerDue = world().scheduler().has(this, "GameOver");
        cancelAll();
        if (offerDue) schedule<&RoundEnd::GameOver>(0);
    }

    float x = w.random().range(-1.7f, 1.7f);
    float y = w.random().range(-3.75f, 2.8f);
    float j = w.random().range(-0.02f, 0.05f);

    roundState().PlanetCount = store::getReal(keys::PlanetCount);
    if (roundState().PlanetCount == 0) {
        if (roundState().StopPlanets == 0) scene::destroy(tmpl::LifeTxt.clone());
        if (roundState().StopPlanets == 0) scene::destroy(tmpl::CosmicTxt.clone());
    }
    store::setInt(keys::FunctionCalled, 0);

    roundState().trailflag = store::getInt(keys::TrailFlag);
    if (roundState().trailflag == 0) passplanets = 1;
    if (roundState().trailflag == 1) {
        PlanetBounds = Box{{x, y, 0}, {1.6f, 1.6f, 0}};
        if (GameObject* run = w.find(runInstanceName(roundState().Spaceship))) {
            Trail = ObjectRef{"", run->id()};
            trailCollider = Trail;
            auto box = runBox(trailCollider);
            if (box && PlanetBounds.overlaps(*box)) {
                passplanets = 0;
                schedule<&Appear::RandomAppear>(0);  // try again at once with a fresh place
            } else {
                passplanets = 1;
            }
        }
    }

    if (!(passplanets == 1 && roundState().PlanetCount < 20 && roundState().AstroidActive == 0 &&
          roundState().HeatCheck == 1 && roundState().StopPlanets == 0))
        return;

    scene::destroy(tmpl::HeatTxt.clone());

    roundState().randplanet = w.random().range(1, 100);
    if (roundState().randplanet <= 4) placePlanet(tmpl::RarePlanet, x, y, true, j);
    if (roundState().randplanet >= 91 && roundState().Environment == 3 && roundState().PlanetsTappedAfterAst > 120) {
        roundState().AstroidActive = 1;
        roundState().PlanetsTappedAfterAst = 0;
        roundState().PlanetCount += 5;
        store::setReal(keys::PlanetCount, roundState().PlanetCount);
        return;
    }

    roundState().randplanet = w.random().range(1, 22);
    if (roundState().randplanet == 14 || roundState().randplanet == 15) {
        placePlanet(tmpl::ComboPlanet, x, y, true, j);
        return;
    }

    roundState().randplanet = w.random().range(1, 25);
    if (roundState().Environment >= 2 && roundState().randplanet == 10 && !roundState().forcefieldCheck &&
        roundState().PlanetsTappedAfterAlien >= 11 && roundState().AlienRepel == 0) {
        // The force field is looked up as "Forcefield(Clone)" (the alien tap, the repel).
        if (GameObject* field = w.instantiate(tmpl::ForceField)) w.rename(field, obj::ForceFieldInstance);
        roundState().forcefieldCheck = true;
        if (GameObject* alien = w.instantiate(tmpl::Alien)) alien->localPosition = {x, y, -1};
        roundState().PlanetsTappedAfterAlien = 0;
        return;
    }

    roundState().randplanet1 = w.random().range(1, 7);
    if (roundState().Environment == 3) roundState().randplanet1 = w.random().range(1, 8);
    if (roundState().multiplyer == 20 && roundState().GoldTappedAfter <= 100 && roundState().randplanet1 != 3)
        roundState().randplanet1 = 2;

    bool second = false;
    if (kindHasTwoTemplates(roundState().randplanet1, roundState().Environment))
        second = w.random().range(1, roundState().RandomTopRange) != 1;
    const TemplateName* kind = kindTemplate(roundState().randplanet1, roundState().Environment, second);
    if (!kind) return;
    placePlanet(*kind, x, y, kindJitters(roundState().randplanet1, roundState().Environment), j);

    if (roundState().randplanet1 == 2 && roundState().Spaceship == 3 && w.random().range(1, 12) <= 3) {
        float x2 = w.random().range(-1.7f, 1.7f);
        float y2 = w.random().range(-3.75f, 2.8f);
        PlanetBounds = Box{{x2, y2, 0}, {1.6f, 1.6f, 0}};
        // With no run on screen there is nothing to avoid, so the extra planet is added.
        auto box = runBox(trailCollider);
        if (!box || !PlanetBounds.overlaps(*box)) {
            w.instantiate(tmpl::GoldExtraSound);
            placePlanet(tmpl::GoldPlanetExtra, x2, y2, true, j);
        }
    }
}

void Appear::StartSpawn() {
    scene::destroy(tmpl::EnvironmentTxts.clone());
    roundState().HeatCheck = 1;
}
