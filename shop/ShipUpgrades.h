#pragma once
// The ship upgrades page of the items shop: the shield, explode and gold
// ships, their purchase panels, equipping, the default ship, and the page's
// set-up when the title screen starts. The operations are ItemsShop's.
#include "common/DataNames.h"
#include "platform/Component.h"

class ItemsShop;

namespace obj {
inline const ObjectName FirstShieldBuyBtn{"FirstShieldBuyBtn"};
inline const ObjectName FirstExplodeBuyBtn{"FirstExplodeBuyBtn"};
inline const ObjectName FirstGoldBuyBtnShip{"FirstGoldBuyBtnShip"};
inline const ObjectName ShieldUseBtn{"ShieldUseBtn"};
inline const ObjectName ExplodeUseBtn{"ExplodeUseBtn"};
inline const ObjectName GoldUseBtnShip{"GoldUseBtnShip"};
inline const ObjectName ShieldCheckBtn{"ShieldCheckBtn"};
inline const ObjectName ExplodeCheckBtn{"ExplodeCheckBtn"};
inline const ObjectName GoldCheckBtnShip{"GoldCheckBtnShip"};
}  // namespace obj

namespace shipshop {
// The ship section of the items shop's scene start: the flying title ship of
// an equipped upgrade (once per visit, by TitleVisit::onlyonce).
void setUpShipSection(ItemsShop& shop);

// The page's marks by the saved keys: each upgrade's buy control while
// locked, its equip control while unlocked and not in use, its check mark
// while in use; the default ship's check mark; the ability switches of the
// bought ships. Part of the one refresh of shop/ShopMarks.h.
void showMarks();

// Adds the ship operations to the items shop's operation table.
void registerShipOperations(TypeBuilder<ItemsShop>& shop);
}  // namespace shipshop

// Kept for the scene data that carries it: no fields, and its scene start and
// frame update do nothing.
class ExplodeShipBuy : public ComponentOf<ExplodeShipBuy> {
public:
    void onSceneStart() override {}
    void update() override {}
};
