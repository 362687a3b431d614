#include "powerups/NotEnoughGold.h"

#include "platform/Animator.h"
#include "round/SceneHelpers.h"

void showNotEnoughGoldPrompt() {
    scene::show("GoldPrompt", {1, 1, 1});
    scene::show("PromptCover", {1.137f, 1.101187f, 1});
    if (GameObject* prompt = scene::find("GoldPrompt"))
        if (auto* a = prompt->get<Animator>()) a->start("promptanim2");
}

void showNotEnoughGoldText() {
    scene::destroy("NotEnoughGoldTxt(Clone)");
    world().instantiate("NotEnoughGoldTxt");
}
