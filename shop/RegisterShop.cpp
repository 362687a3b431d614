// Registers the shop folder's components with their operations and data
// fields. Their shared state registers its script names itself (World::state).
#include "shop/RegisterShop.h"

#include "shop/ItemsShop.h"
#include "shop/ShipUpgrades.h"
#include "shop/SkinsShop.h"

void registerShopComponents() {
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
    registerTrailOps(shop);
    shipshop::registerShipOperations(shop);
    ComponentRegistry::instance().add<ExplodeShipBuy>("ExplodeShipBuy");
    ComponentRegistry::instance()
        .add<SkinsShop>("SkinsShop")
        .field("Cover", &SkinsShop::Cover, "object")
        .field("FireUI", &SkinsShop::FireUI, "object")
        .field("SurfUI", &SkinsShop::SurfUI, "object")
        .field("RetroUI", &SkinsShop::RetroUI, "object")
        .field("CamoUI", &SkinsShop::CamoUI, "object")
        .field("StarUI", &SkinsShop::StarUI, "object")
        .field("GamerUI", &SkinsShop::GamerUI, "object")
        .op<&SkinsShop::FlamesView>("FlamesView")
        .op<&SkinsShop::SurfView>("SurfView")
        .op<&SkinsShop::RetroView>("RetroView")
        .op<&SkinsShop::CamoView>("CamoView")
        .op<&SkinsShop::StarView>("StarView")
        .op<&SkinsShop::GamerView>("GamerView")
        .op<&SkinsShop::FlamesBuy>("FlamesBuy")
        .op<&SkinsShop::SurfBuy>("SurfBuy")
        .op<&SkinsShop::RetroBuy>("RetroBuy")
        .op<&SkinsShop::CamoBuy>("CamoBuy")
        .op<&SkinsShop::StarBuy>("StarBuy")
        .op<&SkinsShop::GamerBuy>("GamerBuy")
        .op<&SkinsShop::FlamesUse>("FlamesUse")
        .op<&SkinsShop::SurfUse>("SurfUse")
        .op<&SkinsShop::RetroUse>("RetroUse")
        .op<&SkinsShop::CamoUse>("CamoUse")
        .op<&SkinsShop::StarUse>("StarUse")
        .op<&SkinsShop::GamerUse>("GamerUse")
        .op<&SkinsShop::SkinsClose>("SkinsClose")
        .op<&SkinsShop::SetDefaultSkin>("SetDefaultSkin")
        .op<&SkinsShop::SkinCheck>("SkinCheck")
        .op<&SkinsShop::ApplySkin>("ApplySkin")
        .op<&SkinsShop::DefaultShip>("DefaultShip")
        .op<&SkinsShop::GoldPromptClose>("GoldPromptClose");
}
