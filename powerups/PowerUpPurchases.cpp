// Buying power-ups: the menu's stock display, the purchase pause that holds the
// round while a buy panel is open, and the three ways to buy (the in-round
// panel, the mission-complete screen and the title screen's items page).
#include <string>

#include "common/DataNames.h"
#include "common/Prices.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "platform/Animator.h"
#include "powerups/BuyLerp.h"
#include "powerups/PowerUI.h"
#include "powerups/PriceDisplay.h"
#include "powerups/Wallet.h"
#include "round/Appear.h"

namespace {

// One column of the power-up table.
struct PowerUpGoods {
    int PowerUI::Shared::*stock;  // PowerUI's working copy of the saved stock
    const SavedKey& key;
    int price;
    const ObjectName& panel;          // in-round buy panel
    const ObjectName& amountLabel;    // the menu's stock label
    const ObjectName& buyBadge;       // the menu's badge, shown while the stock is 0
    const ObjectName& missionButton;  // the mission-complete screen's buy button
    Vec3 priceTextPos;                // where the price text sits on the mission-complete screen
    const ObjectName& itemsLabel;     // the items page's stock label
    const OperationName& useOp;
};

const PowerUpGoods bomb{&PowerUI::Shared::Bombs, keys::Bombs,
                        prices::Bomb.coins,      obj::BombUI,
                        obj::BombAmount,         obj::BombBuyBtn,
                        obj::MissionBombBuyBtn,  {-1.7f, -4.705f, -2},
                        obj::BombValue,          operation<&PowerUI::BombUse>()};
const PowerUpGoods slow{&PowerUI::Shared::Slows, keys::Slows,
                        prices::Slow.coins,      obj::SlowUI,
                        obj::SlowAmount,         obj::SlowBuyBtn,
                        obj::MissionSlowBuyBtn,  {0.2f, -4.705f, -2},
                        obj::HourGlassValue,     operation<&PowerUI::SlowUse>()};
const PowerUpGoods repel{&PowerUI::Shared::Repels, keys::Repels,
                         prices::Repel.coins,      obj::RepelUI,
                         obj::RepelAmount,         obj::RepelBuyBtn,
                         obj::MissionRepelBuyBtn,  {2.01f, -4.705f, -2},
                         obj::RepelValue,          operation<&PowerUI::RepelUse>()};
const PowerUpGoods skip{&PowerUI::Shared::Skips, keys::Skips,
                        prices::Skip.coins,      obj::SkipUI,
                        obj::SkipAmount,         obj::SkipBuyBtn,
                        obj::MissionSkipBuyBtn,  {1.6f, -4.705f, -2},
                        obj::SkipValue,          operation<&PowerUI::SkipUse>()};

constexpr Vec3 AmountScale{1.86667f, 1.866667f, 0};
constexpr Vec3 PriceTextScale{0.01f, 0.01f, 1};
constexpr Vec3 PausebtnScale{0.5186143f, 0.483871f, 1};
constexpr Vec3 BackdropScale{0.8f, 0.8f, 1};

// Power-ups sell with the purchase sound "SoundGold"; both screens keep the
// balance's working copy in PowerUI.
Wallet wallet() { return Wallet{PowerUI::shared().TumboCoins, tmpl::SoundGold}; }
Wallet::Item unitOf(const PowerUpGoods& g) { return {g.price, g.key, &(PowerUI::shared().*g.stock)}; }

// The status text after a purchase says what it took.
std::string spentText(const PowerUpGoods& g) { return "- " + std::to_string(g.price); }

bool missionCompleteShowing() {
    GameObject* m = scene::find(obj::missioncompleteTxt);
    return m && m->localScale.x != 0;
}

// Plays a clip of the named object's animator; returns the object (or null).
GameObject* playClip(const std::string& name, const std::string& clip) {
    GameObject* o = scene::find(name);
    if (!o) return nullptr;
    if (auto* a = o->get<Animator>()) a->start(clip);
    return o;
}

}  // namespace

Appear* PowerUI::appearHere() {
    appear = object().get<Appear>();
    return appear;
}

// ---- stock display of the menu

void PowerUI::onCreated() {
    // The menu is a template instance: its creation is its scene start. Scene
    // objects get theirs from onSceneStart.
    const std::string& n = object().name;
    const std::string clone = "(Clone)";
    if (n.size() >= clone.size() && n.compare(n.size() - clone.size(), clone.size(), clone) == 0) StockDisplay();
}

void PowerUI::onSceneStart() { StockDisplay(); }

void PowerUI::StockDisplay() {
    struct Display {
        const PowerUpGoods& goods;
        ObjectRef& label;
    };
    for (Display d : {Display{bomb, BombAmountTxt}, Display{slow, SlowAmountTxt}, Display{repel, RepelAmountTxt},
                      Display{skip, SkipAmountTxt}}) {
        int& stock = PowerUI::shared().*d.goods.stock;
        stock = store::getInt(d.goods.key);
        GameObject* label = scene::find(d.goods.amountLabel);
        GameObject* badge = scene::find(d.goods.buyBadge);
        // Where the menu is absent (a PowerUI serving a panel or a page) the
        // display stops here and the rest of the component keeps working.
        if (!label || !badge) return;
        d.label = ObjectRef{label->name, label->id()};
        if (stock == 0) label->hide();
        if (stock >= 1) {
            badge->hide();
            scene::setText(label, std::to_string(stock));
        }
    }
    // A menu opened while slow time runs has no slow-time button to press again.
    if (roundState().SlowTimeActive == 1)
        for (const std::string& n : NameList{obj::Outer_HourGlass, obj::Outer_HourGlass_BTN})
            if (GameObject* o = object().findInTree(n)) o->hide();
    // The buttons show at once what the balance pays for.
    if (Appear* a = appearHere()) a->ItemsCheck();
}

// ---- purchase pause

void PowerUI::Pausegame() {
    Appear::holdPlanets();
    scene::hide(obj::Pausebtn);
    if (!missionCompleteShowing()) {
        scene::show(obj::PowerUpBackground, BackdropScale);
        roundState().StopLerp = 1;
        if (roundState().AstroidActive == 1) roundState().PausedAstroids = 1;
    } else {
        scene::show(obj::DisableBackground, BackdropScale);
    }
}

void PowerUI::unPausegame() {
    if (missionCompleteShowing()) return;
    roundState().StopPlanets = 0;
    scene::show(obj::Pausebtn, PausebtnScale);
    scene::hide(obj::PowerUpBackground);
    roundState().StopLerp = 0;
    if (roundState().AstroidActive == 1) roundState().PausedAstroids = 0;
}

// ---- in-round panel and mission-complete screen

namespace {

void buyInRound(PowerUI& ui, const PowerUpGoods& g) {
    // The panel is opened, and the mission button shown, only while the coins
    // cover the price.
    wallet().buyOffered(unitOf(g));
    scene::hide(g.buyBadge);
    scene::setText(g.amountLabel, std::to_string(PowerUI::shared().*g.stock));
    scene::show(g.amountLabel, AmountScale);
    if (!missionCompleteShowing()) {
        // The unit just bought is used at once, then the round resumes.
        ui.schedule(g.useOp, 0);
        scene::hide(g.panel);
        ui.schedule<&PowerUI::unPausegame>(0);
    }
    if (Appear* a = ui.appearHere()) a->schedule<&Appear::ItemsCheck>(0);
}

void missionFeedback(PowerUI& ui, const PowerUpGoods& g) {
    if (GameObject* price = scene::find(obj::GoldStatusTxt)) {
        scene::setText(price, spentText(g));
        price->show(PriceTextScale);
        price->localPosition = g.priceTextPos;
        ui.ValueText = ObjectRef{price->name, price->id()};
    }
    if (GameObject* o = playClip(obj::GoldStatusTxt, "notenoughgold")) ui.animator = ObjectRef{o->name, o->id()};
    if (GameObject* o = playClip(g.amountLabel, "ItemAnim")) ui.animator = ObjectRef{o->name, o->id()};
    if (PowerUI::shared().TumboCoins < g.price) scene::hide(g.missionButton);
}

}  // namespace

void PowerUI::BombBuy() { buyInRound(*this, bomb); }
void PowerUI::SlowBuy() { buyInRound(*this, slow); }
void PowerUI::RepelBuy() { buyInRound(*this, repel); }
void PowerUI::SkipBuy() { buyInRound(*this, skip); }

void PowerUI::BombBuyMission() {
    // Only the bomb reloads the balance; the others judge it from the working
    // copy the purchase just before has set.
    shared().TumboCoins = store::getInt(keys::TumboCoins);
    missionFeedback(*this, bomb);
}
void PowerUI::SlowBuyMission() { missionFeedback(*this, slow); }
void PowerUI::RepelBuyMission() { missionFeedback(*this, repel); }
void PowerUI::SkipBuyMission() { missionFeedback(*this, skip); }

// ---- items page

namespace {

void buyOnItemsPage(PowerUI& ui, const PowerUpGoods& g) {
    if (!wallet().buy(unitOf(g))) return;
    if (GameObject* value = scene::find(g.itemsLabel)) {
        scene::setText(value, std::to_string(store::getInt(g.key)));
        ui.ValueText = ObjectRef{value->name, value->id()};
    }
    if (GameObject* price = scene::find(obj::GoldStatusTxt)) {
        scene::setText(price, spentText(g));
        price->show(PriceTextScale);
    }
    playClip(obj::GoldStatusTxt, "notenoughgold");
    if (GameObject* o = playClip(g.itemsLabel, "itembuyanim")) ui.animator = ObjectRef{o->name, o->id()};
    for (const std::string& t : NameList{tmpl::BuyCoinAnim, tmpl::BuyItemAnim}) {
        ui.PurplePlanet = TemplateRef{t};
        if (GameObject* made = world().instantiate(t)) ui.projectile = ObjectRef{made->name, made->id()};
    }
}

}  // namespace

void PowerUI::BombBuyTitle() { buyOnItemsPage(*this, bomb); }
void PowerUI::SlowBuyTitle() { buyOnItemsPage(*this, slow); }
void PowerUI::RepelBuyTitle() { buyOnItemsPage(*this, repel); }
void PowerUI::SkipBuyTitle() { buyOnItemsPage(*this, skip); }
