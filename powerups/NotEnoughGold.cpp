/*
 * Raises the shortage notices, one from scene objects, the other from a template.
 */
#include "powerups/NotEnoughGold.h"

#include "platform/Animator.h"
#include "round/DataNames.h"
#include "round/SceneHelpers.h"

void showNotEnoughGoldPrompt() {
    scene::show(obj::GoldPrompt, {1, 1, 1});
    scene::show(obj::PromptCover, {1.137f, 1.101187f, 1});
    // Without the prompt or its animator, no clip plays.
    if (GameObject* prompt = scene::find(obj::GoldPrompt))
        if (auto* a = prompt->get<Animator>()) a->start("promptanim2");
}

void showNotEnoughGoldText() {
    // The earlier clone goes first, so repeated calls don't stack texts.
    scene::destroy(tmpl::NotEnoughGoldTxt.clone());
    world().instantiate(tmpl::NotEnoughGoldTxt);
}
