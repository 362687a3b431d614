#include "scoring/MenuCloser.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "platform/Animator.h"
#include "platform/World.h"
#include "round/Appear.h"

namespace {

bool buyPanelOpen() {
    for (const std::string& n : NameList{obj::BombUI, obj::SlowUI, obj::RepelUI, obj::SkipUI})
        if (const GameObject* p = scene::find(n); p && p->localScale.x != 0) return true;
    return false;
}

bool missionCompleteShowing() {
    const GameObject* m = scene::find(obj::missioncompleteTxt);
    return m && m->localScale.x != 0;
}

}  // namespace

void MenuCloser::CloseAfterUse() {
    if (pressed_) return;
    pressed_ = true;
    setsAtPress_ = roundState().MissionCount;
    if (!buyPanelOpen()) beginClosing();
}

void MenuCloser::update() {
    // The purchase pause is over (bought, or the panel closed): the menu goes too.
    if (pressed_ && !world().scheduler().has(this, "Close") && !buyPanelOpen()) beginClosing();
}

void MenuCloser::beginClosing() {
    if (world().scheduler().has(this, "Close")) return;
    if (auto* a = object().get<Animator>()) a->start("close");
    schedule<&MenuCloser::Close>(seconds);
}

void MenuCloser::Close() {
    pressed_ = false;
    // A set completed since the press hid the button for its own screens, which bring it back.
    if (roundState().MissionCount == setsAtPress_ && !missionCompleteShowing())
        world().invoke<&Appear::TouchAppear>(&object());
    world().destroy(&object());
}
