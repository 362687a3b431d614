#include "menus/DailyControl.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"

void DailyControl::onSceneStart() {
    // A player still in the guided round has no daily round yet.
    if (store::getInt(keys::TutorialCheck) != 1) scene::hide(obj::DailyBtn);
}

void DailyControl::StartDaily() {
    shared().DailyRequested = 1;
    world().setTimeScale(1);
    world().loadScene(1);
}

bool DailyControl::takeRequest() {
    const bool was = shared().DailyRequested == 1;
    shared().DailyRequested = 0;
    return was;
}
