#include "menus/DeletePrefs.h"

#include "platform/Prefs.h"
#include "round/DataNames.h"
#include "round/SceneHelpers.h"

namespace {
constexpr Vec3 PromptScale{1, 1, 1};
}

void DeletePrefs::onCreated() { world().setTargetFrameRate(60); }

// Every key goes (coins, records, unlocks, equipped items, skins, settings,
// tutorial state), and the empty store is written at once, so a quit right
// after the erase cannot bring the old progress back. Nothing on screen is
// refreshed: the coin counter shows the old number until the next page change.
void DeletePrefs::Deletestuff() { world().prefs().eraseAllNow(); }

void DeletePrefs::AskErase() { scene::show(obj::ErasePrompt, PromptScale); }

void DeletePrefs::CloseErase() { scene::hide(obj::ErasePrompt); }
