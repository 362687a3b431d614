// The lessons that introduce the second environment, in every round that
// reaches it: after the arrival screen the player drags a lesson drag block
// together, then taps a lesson alien, and then the environment's title and the
// explore button come up. The drag contact rule and the alien tap move the
// lessons on (they call AlienTutorial and AlienTutPress); these operations act
// on the round's shared state and scene objects, so any Appear copy runs them.
#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"

namespace {

// The arrival panel ("BottomBlockBox") takes the touches aimed at the board
// behind it, so the lesson alien sits in front of it; its force field between.
const Vec3 lessonAlienAt{0, 0.1f, -7};
const Vec3 lessonFieldAt{0, 0.1f, -6.9f};
const Vec3 lessonFieldScale{0.48f, 0.48f, 1};

}  // namespace

void Appear::DragTutorial() {
    World& w = world();
    for (const std::string& n : NameList{tmpl::NewEnvTxt.clone(), tmpl::NewEnvTut.clone(), tmpl::NewEnvParticle.clone(),
                                         tmpl::NewEnvParticle2.clone()})
        scene::destroy(n);
    for (const std::string& t : NameList{tmpl::DragBlocktut, tmpl::DragBlock2tut, tmpl::DragArrow, tmpl::DragTut})
        w.instantiate(t);
}

void Appear::AlienTutorial() {
    // Both halves of the lesson block report their meeting; the lesson starts once.
    if (scene::exists(tmpl::AlienTut.clone())) return;
    World& w = world();
    w.instantiate(tmpl::AlienTut);
    w.instantiate(tmpl::AlienArrow);
    w.instantiate(tmpl::Alien, lessonAlienAt);
    // The alien tap looks the force field up as "Forcefield(Clone)", as it does the spawner's.
    if (GameObject* field = w.instantiate(tmpl::ForceField, lessonFieldAt)) {
        w.rename(field, obj::ForceFieldInstance);
        field->localScale = lessonFieldScale;
    }
}

void Appear::AlienTutPress() {
    World& w = world();
    w.instantiate(tmpl::LifeTxt);
    w.instantiate(tmpl::EnvironmentTxts);
    roundState().PlanetCount = 0;
    store::setReal(keys::PlanetCount, 0);
    w.instantiate(tmpl::ExploreBtn);
}

void registerTutorialOps(TypeBuilder<Appear>& t) {
    t.op<&Appear::DragTutorial>("DragTutorial")
        .op<&Appear::AlienTutorial>("AlienTutorial")
        .op<&Appear::AlienTutPress>("AlienTutPress");
}
