#include "menus/DeletePrefs.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/TitleVisit.h"
#include "platform/Prefs.h"
#include "shop/ItemsShop.h"

namespace {
constexpr Vec3 PromptScale{1, 1, 1};
}

void DeletePrefs::onCreated() { world().setTargetFrameRate(60); }

// Every key goes (coins, records, unlocks, equipped items, skins, settings,
// tutorial state), and the empty store is written at once, so a quit right
// after the erase cannot bring the old progress back. The title scene is then
// built again, at the end of this frame, so every page shows the empty store,
// with the default ship flying in as at a first start.
void DeletePrefs::Deletestuff() {
    world().prefs().eraseAllNow();
    TitleVisit::shared().onlyonce = 0;
    world().loadScene(world().currentScene());
}

void DeletePrefs::AskErase() { scene::show(obj::ErasePrompt, PromptScale); }

void DeletePrefs::CloseErase() { scene::hide(obj::ErasePrompt); }
