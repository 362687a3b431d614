#include "round/SoundCues.h"

#include <algorithm>

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Settings.h"

namespace {

bool runWaiting() {
    for (GameObject* sign : world().findAll(obj::RunWarning))
        if (sign->shown()) return true;
    return false;
}

}  // namespace

void SoundCues::show(const std::string& name, bool on) {
    GameObject* cue = row_ ? row_.get()->findInTree(name) : nullptr;
    if (!cue) return;
    if (on)
        cue->show({1, 1, 1});
    else
        cue->hide();
}

void SoundCues::update() {
    // Lives only fall by a loss; a new round or an extra life raises them.
    const float heart = store::getReal(keys::Heart);
    if (lastHeart_ >= 0 && heart < lastHeart_) lifeLostLeft_ = lifeLostSeconds;
    lastHeart_ = heart;
    lifeLostLeft_ = std::max(0.0, lifeLostLeft_ - world().deltaTime());

    const bool on = settings::soundCuesSeen();
    if (on && !row_ && !cues.name.empty())
        if (GameObject* row = world().instantiate(cues.name)) row_ = ObjectRef{"", row->id()};
    show(obj::CueRun, on && runWaiting());
    show(obj::CueStorm, on && scene::exists(tmpl::SteelPlanet.clone()));
    show(obj::CueLifeLost, on && lifeLostLeft_ > 0);
}
