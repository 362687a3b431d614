#include "powerups/NotEnoughGold.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "platform/Animator.h"

void showNotEnoughGoldPrompt() {
    scene::show(obj::GoldPrompt, {1, 1, 1});
    scene::show(obj::PromptCover, {1.137f, 1.101187f, 1});
    // Without the prompt or its animator, no clip plays.
    if (GameObject* prompt = scene::find(obj::GoldPrompt))
        if (auto* a = prompt->get<Animator>()) a->start("promptanim2");
}

void showNotEnoughGoldText() {
    World& w = world();
    for (GameObject* old : w.findAll(tmpl::NotEnoughGoldTxt.clone())) w.destroy(old);
    GameObject* text = w.instantiate(tmpl::NotEnoughGoldTxt);
    // Its place is under the top bar, clear of the power-up menu, the lessons
    // and the continue offer; the mission-complete screen has room for it between
    // the screen and its power-up icons, whose presses it answers.
    const GameObject* screen = scene::find(obj::missioncompleteTxt);
    if (text && screen && screen->localScale.x != 0) text->localPosition.y = -1.35f;
}
