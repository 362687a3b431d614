#include "round/SoundCues.h"

#include <algorithm>

#include "common/ComfortSettings.h"
#include "common/DataNames.h"
#include "common/SceneHelpers.h"

namespace {

bool runWaiting() {
    for (GameObject* sign : world().findAll(obj::RunWarning))
        if (sign->shown()) return true;
    return false;
}

void showCue(const ObjectName& name, bool on) {
    if (on)
        scene::show(name, {1, 1, 1});
    else
        scene::hide(name);
}

}  // namespace

void SoundCues::update() {
    // Lives only fall by a loss; a new round or an extra life raises them.
    const float heart = store::getReal(keys::Heart);
    if (lastHeart_ >= 0 && heart < lastHeart_) lifeLostLeft_ = lifeLostSeconds;
    lastHeart_ = heart;
    lifeLostLeft_ = std::max(0.0, lifeLostLeft_ - world().deltaTime());

    const bool on = comfort::soundCuesSeen();
    showCue(obj::CueRun, on && runWaiting());
    showCue(obj::CueStorm, on && scene::exists(tmpl::SteelPlanet.clone()));
    showCue(obj::CueLifeLost, on && lifeLostLeft_ > 0);
}
