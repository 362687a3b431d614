// Drag blocks broken by the rare blast, the alien and its force field, the
// repel power-up's effect, the asteroid counter, and the registration of the
// drag components.
#include "round/Appear.h"
#include "round/SceneHelpers.h"
#include "round/Store.h"
#include "scoring/Drag.h"
#include "scoring/DragCheck.h"
#include "scoring/DragNew.h"

void Appear::DragTap() {
    for (MissionSlot& s : missionSlots())
        if (isDragBlockMission(s.code)) {
            int goal = store::getInt(s.goalKey);
            if (goal > 0) goal -= 1;
            s.goal = goal;
            store::setInt(s.goalKey, goal);
        }
}

void Appear::AlienTap() {
    World& w = world();
    if (!PurpleDeathParticle.name.empty())
        w.instantiate(PurpleDeathParticle.name, object().position(), object().rotation());
    scene::destroy("Forcefield(Clone)");
    forcefieldCheck = false;
    w.instantiate("ForceFieldDeathParticle");
    // During the second environment's introduction the alien lesson ends here.
    if (scene::exists("AlienTut(Clone)")) {
        scene::destroy("AlienTut(Clone)");
        scene::destroy("AlienArrow(Clone)");
        schedule("AlienTutPress", 0);
    }
    w.destroy(&object());
}

void Appear::RepelOn() {
    AlienRepel = 1;
    world().instantiate("RepelParticle");
    scene::destroy("Forcefield(Clone)");
    scene::destroy("Alien(Clone)");
    forcefieldCheck = false;
}

void Appear::RepelOff() {
    AlienRepel = 0;
    scene::destroy("RepelParticle(Clone)");
}

void Appear::AstroidTap() { AstroidCount += 1; }

void registerSpecialPlanetOps(TypeBuilder<Appear>& t) {
    t.op<&Appear::DragTap>("DragTap")
        .op<&Appear::AlienTap>("AlienTap")
        .op<&Appear::RepelOn>("RepelOn")
        .op<&Appear::RepelOff>("RepelOff")
        .op<&Appear::AstroidTap>("AstroidTap");

}
