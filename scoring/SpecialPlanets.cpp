// Drag blocks broken by the rare blast, the alien and its force field, the
// repel power-up's effect, the asteroid counter, and the registration of the
// drag components.
#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"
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
    scene::destroy(obj::ForceFieldInstance);
    roundState().forcefieldCheck = false;
    w.instantiate(tmpl::ForceFieldDeathParticle);
    // During the second environment's introduction the alien lesson ends here.
    if (scene::exists(tmpl::AlienTut.clone())) {
        scene::destroy(tmpl::AlienTut.clone());
        scene::destroy(tmpl::AlienArrow.clone());
        schedule<&Appear::AlienTutPress>(0);
    }
    w.destroy(&object());
}

void Appear::RepelOn() {
    roundState().AlienRepel = 1;
    world().instantiate(tmpl::RepelParticle);
    scene::destroy(obj::ForceFieldInstance);
    scene::destroy(tmpl::Alien.clone());
    roundState().forcefieldCheck = false;
}

void Appear::RepelOff() {
    roundState().AlienRepel = 0;
    scene::destroy(tmpl::RepelParticle.clone());
}

void Appear::AstroidTap() { roundState().AstroidCount += 1; }

void registerSpecialPlanetOps(TypeBuilder<Appear>& t) {
    t.op<&Appear::DragTap>("DragTap")
        .op<&Appear::AlienTap>("AlienTap")
        .op<&Appear::RepelOn>("RepelOn")
        .op<&Appear::RepelOff>("RepelOff")
        .op<&Appear::AstroidTap>("AstroidTap");
}
