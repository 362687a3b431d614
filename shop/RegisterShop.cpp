// Registers the shop folder's components with their operations and data
// fields. Their class-wide fields register themselves (ClassWide).
#include "shop/RegisterShop.h"

#include "shop/ItemsShop.h"
#include "shop/ShipUpgrades.h"

void registerShopComponents() {
    // The builder is kept in a named variable because the two helpers below take it by non-const
    // reference and add to this same ItemsShop entry.
    TypeBuilder<ItemsShop> shop = ComponentRegistry::instance().add<ItemsShop>("ItemsShop");
    shop.field("TumbocoinsTxt", &ItemsShop::TumbocoinsTxt, "object")
        .field("CopyText", &ItemsShop::CopyText, "object")
        .field("anim", &ItemsShop::anim, "object")
        .field("shareLink", &ItemsShop::shareLink)
        .op<&ItemsShop::ComboInfo>("ComboInfo")
        .op<&ItemsShop::BombInfo>("BombInfo")
        .op<&ItemsShop::SlowInfo>("SlowInfo")
        .op<&ItemsShop::SkipInfo>("SkipInfo")
        .op<&ItemsShop::ShieldInfo>("ShieldInfo")
        .op<&ItemsShop::ExplodeInfo>("ExplodeInfo")
        .op<&ItemsShop::GoldInfoShips>("GoldInfoShips")
        .op<&ItemsShop::FirstBombBuy>("FirstBombBuy")
        .op<&ItemsShop::FirstSlowBuy>("FirstSlowBuy")
        .op<&ItemsShop::FirstRepelBuy>("FirstRepelBuy")
        .op<&ItemsShop::FirstSkipBuy>("FirstSkipBuy")
        .op<&ItemsShop::Donothing>("Donothing")
        .op<&ItemsShop::XPress>("XPress")
        .op<&ItemsShop::FreeGold>("FreeGold")
        .op<&ItemsShop::CopyLink>("CopyLink")
        .op<&ItemsShop::resetTutorial>("resetTutorial");
    // The names given there must match the useOp strings in the trail table: buying bronze, for
    // example, schedules "BronzeUse" by that string, so a rename has to change both.
    registerTrailOps(shop);
    // Ship purchases and equipping are ItemsShop members too, hence the same builder.
    shipshop::registerShipOperations(shop);
    // Added by name alone, as the class has no fields or operations to list.
    ComponentRegistry::instance().add<ExplodeShipBuy>("ExplodeShipBuy");
}
