#include "shop/ItemsShopPanels.h"

#include <string>

#include "round/SceneHelpers.h"
#include "round/Store.h"

namespace {

void openPanel(const char* panel) {
    scene::show(panel, {0.8f, 0.7372769f, 1});
    scene::show("Cover", {1.137f, 1.101187f, 1});
    scene::show("TouchBackground", {0.8f, 0.8f, 1});
}

}  // namespace

void ItemsShopPanels::onSceneStart() {
    scene::setText("TumboCoinsTxt", std::to_string(store::getInt(keys::TumboCoins)));
    scene::setText("BombValue", std::to_string(store::getInt(keys::Bombs)));
    scene::setText("HourGlassValue", std::to_string(store::getInt(keys::Slows)));
    scene::setText("RepelValue", std::to_string(store::getInt(keys::Repels)));
    scene::setText("SkipValue", std::to_string(store::getInt(keys::Skips)));
}

void ItemsShopPanels::FirstBombBuy() { openPanel("BombUI"); }
void ItemsShopPanels::FirstSlowBuy() { openPanel("SlowUI"); }
void ItemsShopPanels::FirstRepelBuy() { openPanel("RepelUI"); }
void ItemsShopPanels::FirstSkipBuy() { openPanel("SkipUI"); }

void ItemsShopPanels::XPress() {
    for (const char* n : {"BombUI", "SlowUI", "RepelUI", "SkipUI", "Cover", "TouchBackground"}) scene::hide(n);
}

void ItemsShopPanels::GoldPromptClose() {
    scene::hide("GoldPrompt");
    scene::hide("PromptCover");
}
