#include "shop/ShopMarks.h"

#include "common/DataNames.h"
#include "platform/Prefs.h"
#include "shop/ItemsShop.h"
#include "shop/ShipUpgrades.h"
#include "shop/SkinsShop.h"

namespace shopmarks {

void refresh() {
    if (!World::currentOrNull() || !scene::exists(obj::BombValue)) return;
    shipshop::showMarks();
    showSkinMarks();
    showTrailMarks();
}

void follow(Prefs& prefs) { prefs.setOnChange(&refresh); }

}  // namespace shopmarks
