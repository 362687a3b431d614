// Registers the menus folder's components with their operations. Their
// class-wide fields register themselves (ClassWide).
#include "menus/RegisterMenus.h"

#include "menus/DeletePrefs.h"
#include "menus/ScreenSizeTitle.h"
#include "menus/SpaceShipPress.h"
#include "menus/Title.h"
#include "menus/TitleSound.h"
#include "round/ScreenSizeGame.h"
#include "round/StartPlanets.h"
#include "shop/SkinsShop.h"

void registerMenuComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<ScreenSizeGame>("ScreenSizeGame");
    r.add<StartPlanets>("StartPlanets").op<&StartPlanets::GoPlanets>("GoPlanets");
    r.add<ScreenSizeTitle>("ScreenSizeTitle");
    r.add<SpaceShipPress>("SpaceShipPress")
        .field("titleMenu", &SpaceShipPress::titleMenu)
        .op<&SpaceShipPress::Spaceship>("Spaceship")
        .op<&SpaceShipPress::Powerup>("Powerup")
        .op<&SpaceShipPress::Skins>("Skins")
        .op<&SpaceShipPress::Trails>("Trails")
        .op<&SpaceShipPress::TrailsBack>("TrailsBack")
        .op<&SpaceShipPress::Back>("Back")
        .op<&SpaceShipPress::ShipBack>("ShipBack")
        .op<&SpaceShipPress::MoveFromTitle>("MoveFromTitle")
        .op<&SpaceShipPress::BackToTitle>("BackToTitle")
        .op<&SpaceShipPress::Break>("Break")
        .op<&SpaceShipPress::ShieldDisable>("ShieldDisable")
        .op<&SpaceShipPress::ShieldEnabled>("ShieldEnabled")
        .op<&SpaceShipPress::ExplodeDisable>("ExplodeDisable")
        .op<&SpaceShipPress::ExplodeEnabled>("ExplodeEnabled");
    r.add<Title>("Title")
        .field("TumboCoinsTxt", &Title::TumboCoinsTxt, "object")
        .field("CoinIcon", &Title::CoinIcon, "object");
    r.add<DeletePrefs>("DeletePrefs")
        .op<&DeletePrefs::Deletestuff>("Deletestuff")
        .op<&DeletePrefs::AskErase>("AskErase")
        .op<&DeletePrefs::CloseErase>("CloseErase");
    r.add<TitleSound>("TitleSound").field("Music", &TitleSound::Music, "object");
    r.add<SkinsShop>("SkinsShop")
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
