#include "scoring/DragHalf.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "platform/World.h"
#include "round/Appear.h"

namespace {

// A counted pair takes 2 off a drag-block goal, never below 0.
int goalAfterPair(int goal) {
    // Taking 2 from 1 would leave -1, so an odd goal runs 3, 1, 0.
    if (goal == 1) return 0;
    if (goal > 1) return goal - 2;
    return goal;
}

}  // namespace

void DragHalf::onContact(GameObject& other) {
    if (removed_) return;
    World& w = world();
    MissionCopies c = missionCopies();
    const auto slots = Appear::missionSlots();
    FunctionCalled = store::getInt(keys::FunctionCalled);
    for (size_t i = 0; i < slots.size(); ++i) *c.code[i] = store::getInt(slots[i].codeKey);
    if (other.tag != "Player") return;

    // During the second environment's introduction the drag-block lesson ends here.
    if (scene::exists(tmpl::DragBlocktut.clone())) {
        scene::destroy(tmpl::DragTut.clone());
        scene::destroy(tmpl::DragArrow.clone());
        schedule(alienTutorialOperation(), 0);
    }

    // Only the first pair to meet between two spawner ticks counts.
    if (FunctionCalled == 0) {
        w.instantiate(tmpl::DragBreakAudio);
        *c.PlanetCount = store::getReal(keys::PlanetCount) - 2;
        store::setReal(keys::PlanetCount, *c.PlanetCount);
        for (size_t i = 0; i < slots.size(); ++i)
            if (Appear::isDragBlockMission(*c.code[i])) {
                *c.goal[i] = goalAfterPair(store::getInt(slots[i].goalKey));
                store::setInt(slots[i].goalKey, *c.goal[i]);
            }
        store::setInt(keys::FunctionCalled, 1);
        w.destroy(&other);
        w.destroy(&object());
    }

    if (!deathParticle.name.empty()) w.instantiate(deathParticle.name, object().position(), object().rotation());
    removed_ = true;
}

void DragHalf::AlienTutorial() { world().invoke<&Appear::AlienTutorial>(&object()); }
