#include "powerups/MissionPowerIcons.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"

void MissionPowerIcons::update() {
    const GameObject* screen = scene::find(obj::missioncompleteTxt);
    // A missing text or zero x scale counts as not showing.
    const bool showing = screen && screen->localScale.x != 0;
    GameObject& row = object();
    if (showing)
        row.show(shownScale);
    else
        row.hide();
}
