#include "menus/SkinsShop.h"

#include "round/DataNames.h"
#include "round/SceneHelpers.h"

// The prompt and its cover are separate objects, so both have to be hidden.
void SkinsShop::GoldPromptClose() {
    scene::hide(obj::GoldPrompt);
    scene::hide(obj::PromptCover);
}
