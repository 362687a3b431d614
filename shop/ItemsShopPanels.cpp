/*
 * Each buy operation shows its own panel together with one shared cover and touch background, so a
 * single XPress can close whichever was opened. The store is only read here: the labels are filled
 * once at scene start and do not follow later changes by themselves.
 */
#include "shop/ItemsShopPanels.h"

#include <string>

#include "round/DataNames.h"
#include "round/SceneHelpers.h"
#include "round/Store.h"

namespace {

void openPanel(const ObjectName& panel) {
    scene::show(panel, {0.8f, 0.7372769f, 1});
    scene::show(obj::Cover, {1.137f, 1.101187f, 1});
    scene::show(obj::TouchBackground, {0.8f, 0.8f, 1});
}

}  // namespace

void ItemsShopPanels::onSceneStart() {
    scene::setText(obj::TumboCoinsTxt, std::to_string(store::getInt(keys::TumboCoins)));
    scene::setText(obj::BombValue, std::to_string(store::getInt(keys::Bombs)));
    scene::setText(obj::HourGlassValue, std::to_string(store::getInt(keys::Slows)));
    scene::setText(obj::RepelValue, std::to_string(store::getInt(keys::Repels)));
    scene::setText(obj::SkipValue, std::to_string(store::getInt(keys::Skips)));
}

void ItemsShopPanels::FirstBombBuy() { openPanel(obj::BombUI); }
void ItemsShopPanels::FirstSlowBuy() { openPanel(obj::SlowUI); }
void ItemsShopPanels::FirstRepelBuy() { openPanel(obj::RepelUI); }
void ItemsShopPanels::FirstSkipBuy() { openPanel(obj::SkipUI); }

void ItemsShopPanels::XPress() {
    // No record is kept of the open panel, so all four are hidden; a panel added to openPanel's
    // callers must join this list.
    for (const std::string& n :
         NameList{obj::BombUI, obj::SlowUI, obj::RepelUI, obj::SkipUI, obj::Cover, obj::TouchBackground})
        scene::hide(n);
}

void ItemsShopPanels::GoldPromptClose() {
    scene::hide(obj::GoldPrompt);
    scene::hide(obj::PromptCover);
}
