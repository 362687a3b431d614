// Registers the power-ups folder's components with their operations and data
// fields. Their shared state registers its script names itself (World::state).
#include "powerups/RegisterPowerUps.h"

#include "powerups/BuyLerp.h"
#include "powerups/MissionPowerIcons.h"
#include "powerups/PowerUI.h"
#include "powerups/PriceDisplay.h"
#include "round/Appear.h"

void registerPowerUpComponents(TypeBuilder<Appear>& appear) {
    registerSlowTimeOps(appear);
    appear.op<&Appear::PowerBackgroundTouch>("PowerBackgroundTouch")
        .op<&Appear::PowerUpTouch>("PowerUpTouch")
        .op<&Appear::TouchAppear>("TouchAppear")
        .op<&Appear::CoinsCheck>("CoinsCheck")
        .op<&Appear::ItemsCheck>("ItemsCheck");
    auto& r = ComponentRegistry::instance();
    auto t = r.add<PowerUI>("PowerUI");
    t.field("BombAmountTxt", &PowerUI::BombAmountTxt, "object")
        .field("SlowAmountTxt", &PowerUI::SlowAmountTxt, "object")
        .field("RepelAmountTxt", &PowerUI::RepelAmountTxt, "object")
        .field("SkipAmountTxt", &PowerUI::SkipAmountTxt, "object")
        .field("TumbocoinsTxt", &PowerUI::TumbocoinsTxt, "object")
        .field("anim", &PowerUI::anim, "object")
        .op<&PowerUI::Pausegame>("Pausegame")
        .op<&PowerUI::unPausegame>("unPausegame")
        .op<&PowerUI::BombBuy>("BombBuy")
        .op<&PowerUI::SlowBuy>("SlowBuy")
        .op<&PowerUI::RepelBuy>("RepelBuy")
        .op<&PowerUI::SkipBuy>("SkipBuy")
        .op<&PowerUI::BombBuyMission>("BombBuyMission")
        .op<&PowerUI::SlowBuyMission>("SlowBuyMission")
        .op<&PowerUI::RepelBuyMission>("RepelBuyMission")
        .op<&PowerUI::SkipBuyMission>("SkipBuyMission")
        .op<&PowerUI::BombBuyTitle>("BombBuyTitle")
        .op<&PowerUI::SlowBuyTitle>("SlowBuyTitle")
        .op<&PowerUI::RepelBuyTitle>("RepelBuyTitle")
        .op<&PowerUI::SkipBuyTitle>("SkipBuyTitle");
    registerPowerUpUseOps(t);

    r.add<PriceTag>("PriceTag").field("badge", &PriceTag::badge).field("shownScale", &PriceTag::shownScale);
    r.add<Affordable>("Affordable").custom("goods", [](Affordable& a, const nlohmann::json& v) {
        return setPrice(a.price, v);
    });
    r.add<PriceLabel>("PriceLabel")
        .custom("goods", [](PriceLabel& l, const nlohmann::json& v) { return setPrice(l.price, v); })
        .field("before", &PriceLabel::before);
    r.add<BuyCoinLerp>("BuyCoinLerp");
    r.add<BuyItemLerp>("BuyItemLerp");
    r.add<MissionPowerIcons>("MissionPowerIcons").field("shownScale", &MissionPowerIcons::shownScale);
}
