// The lessons that introduce the second environment, in every round that
// reaches it: after the arrival screen the player drags a lesson drag block
// together, then taps a lesson alien, and then the environment's title and the
// explore button come up. The drag contact rule and the alien tap move the
// lessons on (they call AlienTutorial and AlienTutPress); these operations act
// on the round's shared state and scene objects, so any Appear copy runs them.
#include "round/Appear.h"
#include "round/SceneHelpers.h"
#include "round/Store.h"

namespace {

// The arrival panel ("BottomBlockBox") takes the touches aimed at the board
// behind it, so the lesson alien sits in front of it; its force field between.
const Vec3 lessonAlienAt{0, 0.1f, -7};
const Vec3 lessonFieldAt{0, 0.1f, -6.9f};
const Vec3 lessonFieldScale{0.48f, 0.48f, 1};

}  // namespace

void Appear::DragTutorial() {
    World& w = world();
    for (const char* n : {"NewEnvTxt(Clone)", "NewEnvTut(Clone)", "NewEnvParticle(Clone)", "NewEnvParticle2(Clone)"})
        scene::destroy(n);
    for (const char* t : {"DragBlocktut", "DragBlock2tut", "DragArrow", "DragTut"}) w.instantiate(t);
}

void Appear::AlienTutorial() {
    // Both halves of the lesson block report their meeting; the lesson starts once.
    if (scene::exists("AlienTut(Clone)")) return;
    World& w = world();
    w.instantiate("AlienTut");
    w.instantiate("AlienArrow");
    w.instantiate("Alien", lessonAlienAt);
    // The alien tap looks the force field up as "Forcefield(Clone)", as it does the spawner's.
    if (GameObject* field = w.instantiate("ForceField", lessonFieldAt)) {
        field->name = "Forcefield(Clone)";
        field->localScale = lessonFieldScale;
    }
}

void Appear::AlienTutPress() {
    World& w = world();
    w.instantiate("LifeTxt");
    w.instantiate("EnvironmentTxts");
    PlanetCount = 0;
    store::setReal(keys::PlanetCount, 0);
    w.instantiate("ExploreBtn");
}

void registerTutorialOps(TypeBuilder<Appear>& t) {
    t.op<&Appear::DragTutorial>("DragTutorial")
        .op<&Appear::AlienTutorial>("AlienTutorial")
        .op<&Appear::AlienTutPress>("AlienTutPress");
}
