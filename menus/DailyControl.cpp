#include "menus/DailyControl.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"

void DailyControl::onSceneStart() {
    // A player still in the guided round has no daily round yet.
    if (store::getInt(keys::TutorialCheck) != 1) scene::hide(obj::DailyBtn);
}

void DailyControl::StartDaily() {
    requested_ = true;
    world().setTimeScale(1);
    world().loadScene(1);
}

bool DailyControl::takeRequest() {
    const bool was = requested_;
    requested_ = false;
    return was;
}
