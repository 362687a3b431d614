// Registers the menus folder's components with their operations. Their
// shared state registers its script names itself (World::state).
#include "menus/RegisterMenus.h"

#include "menus/DailyControl.h"
#include "menus/DeletePrefs.h"
#include "menus/ScreenSizeTitle.h"
#include "menus/SettingsPanel.h"
#include "menus/SpaceShipPress.h"
#include "menus/Title.h"
#include "menus/TitleSound.h"

void registerMenuComponents() {
    auto& r = ComponentRegistry::instance();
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
    r.add<DailyControl>("DailyControl").op<&DailyControl::StartDaily>("StartDaily");
    r.add<SettingsPanel>("SettingsPanel")
        .op<&SettingsPanel::OpenSettings>("OpenSettings")
        .op<&SettingsPanel::CloseSettings>("CloseSettings");
    r.add<SettingRow>("SettingRow")
        .custom("key", &SettingRow::parseKey)
        .field("choices", &SettingRow::choices)
        .field("valueLabel", &SettingRow::valueLabel, "object")
        .op<&SettingRow::NextChoice>("NextChoice");
    r.add<TitleSound>("TitleSound").field("Music", &TitleSound::Music, "object");
}
