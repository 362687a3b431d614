#include "round/TrailEndMark.h"

#include "common/DataNames.h"
#include "common/Store.h"
#include "platform/Animator.h"
#include "round/Appear.h"
#include "round/RescueRuns.h"

namespace {

bool isRescueMission(int code) { return code == 6 || code == 13 || code == 20; }

// One rescue mission slot: its saved goal falls by one.
void countRescue(const SavedKey& codeKey, const SavedKey& goalKey, int& code, int& goal) {
    code = store::getInt(codeKey);
    goal = store::getInt(goalKey);
    if (!isRescueMission(code)) return;
    goal -= 1;
    store::setInt(goalKey, goal);
}

}  // namespace

void TrailEndMark::onContact(GameObject& other) {
    if (other.tag != "Tumbo") return;
    if (object().name == obj::FadeMark) {
        startFade();
        return;
    }
    // A ship that has arrived is safe: it goes with its run 0.3 s later, and in
    // that time a planet spawned at the end mark (the run no longer keeps the
    // spawner away) must not cost a life for a Tumbonaut already saved.
    if (other.trigger) other.trigger->enabled = false;
    arrive();
}

void TrailEndMark::startFade() {
    GameObject* run = RescueRuns::runOnScreen(store::getInt(keys::SpaceShipEquipped, 0));
    GameObject* picture = run ? RescueRuns::runPicture(*run) : nullptr;
    FadeAnim = picture ? picture->get<Animator>() : nullptr;
    if (FadeAnim) FadeAnim->start("fade");
}

void TrailEndMark::arrive() {
    store::setInt(keys::TrailFlag, 0);
    // Two extra spawn attempts: the repetition belongs to this mark's copy and ends with the run.
    Appear* appear = object().get<Appear>();
    if (appear) appear->schedule<&RescueRuns::TrailHarder>(0);
    roundState().TumboSaved += 1;
    world().destroy(RescueRuns::runOnScreen(store::getInt(keys::SpaceShipEquipped, 0)), 0.3);
    const auto slots = Appear::missionSlots();
    for (size_t i = 0; i < slots.size(); ++i)
        countRescue(slots[i].codeKey, slots[i].goalKey, missionCodes[i], missionGoals[i]);
    if (appear) appear->schedule<&RescueRuns::TrailSpeed>(0);
}
