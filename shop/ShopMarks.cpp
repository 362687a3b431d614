#include "shop/ShopMarks.h"

#include "menus/SkinsShop.h"
#include "platform/Prefs.h"
#include "round/DataNames.h"
#include "shop/ItemsShop.h"
#include "shop/ShipUpgrades.h"

namespace shopmarks {

void refresh() {
    if (!World::currentOrNull() || !scene::exists(obj::BombValue)) return;
    shipshop::showMarks();
    showSkinMarks();
    showTrailMarks();
}

void follow(Prefs& prefs) { prefs.setOnChange(&refresh); }

}  // namespace shopmarks
