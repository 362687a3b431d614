#include "menus/SkinsShop.h"

#include "round/SceneHelpers.h"

void SkinsShop::GoldPromptClose() {
    scene::hide("GoldPrompt");
    scene::hide("PromptCover");
}
