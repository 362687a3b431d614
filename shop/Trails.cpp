// The trails page of the items shop: buying a trail in two steps (its buy
// control opens a confirm button, the confirm pays), putting an owned trail or
// the default one in use, the one check mark on the trail in use, and the
// page's set-up when the title screen starts.
#include <string>

#include "common/DataNames.h"
#include "common/Prices.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "powerups/Wallet.h"
#include "shop/ItemsShop.h"
#include "shop/ShopMarks.h"

namespace {

// Confirm and use buttons are shown at this scale; buy controls at their own.
constexpr Vec3 ButtonScale{0.1830071f, 0.2216928f, 1};
constexpr Vec3 BuyButtonScale{1, 1, 1};
// The check mark's scale on a bought trail, and on the default trail.
constexpr Vec3 CheckScale{0.25621f, 0.3103699f, 1};
constexpr Vec3 DefaultCheckScale{0.16f, 0.22f, 1};
constexpr Vec3 DefaultCheckSpot{-0.88f, -5.62f, -3.87f};

struct TrailGoods {
    int price;
    const SavedKey& owned;
    const SavedKey& inUse;
    const ObjectName& buyButton;
    const ObjectName& confirmButton;
    const ObjectName& useButton;
    const OperationName& useOp;  // the use operation, scheduled after a purchase
    Vec3 checkSpot;              // where the check mark stands on this trail
};

const TrailGoods bronze{
    .price = prices::BronzeTrail.coins,
    .owned = keys::BronzeUnlocked,
    .inUse = keys::BronzeUse,
    .buyButton = obj::BronzeBuyBtn,
    .confirmButton = obj::BronzeFinalBuy,
    .useButton = obj::BronzeUse,
    .useOp = operation<&ItemsShop::BronzeUse>(),
    .checkSpot = {-1.7505f, 3.0714f, 0.07f},
};
const TrailGoods silver{
    .price = prices::SilverTrail.coins,
    .owned = keys::SilverUnlocked,
    .inUse = keys::SilverUse,
    .buyButton = obj::SilverBuyBtn,
    .confirmButton = obj::SilverFinalBuy,
    .useButton = obj::SilverUse,
    .useOp = operation<&ItemsShop::SilverUse>(),
    .checkSpot = {-1.7505f, 0.57f, 0.07f},
};
const TrailGoods gold{
    .price = prices::GoldTrail.coins,
    .owned = keys::GoldTrailUnlocked,
    .inUse = keys::GoldTrailUse,
    .buyButton = obj::GoldBuyBtn,
    .confirmButton = obj::GoldFinalBuy,
    .useButton = obj::GoldUseTrail,
    .useOp = operation<&ItemsShop::GoldTrailUse>(),
    .checkSpot = {-1.7505f, -1.97f, -3.87f},
};
const TrailGoods rainbow{
    .price = prices::RainbowTrail.coins,
    .owned = keys::RainbowUnlocked,
    .inUse = keys::RainbowUse,
    .buyButton = obj::RainbowBuyBtn,
    .confirmButton = obj::RainbowFinalBuy,
    .useButton = obj::RainbowUse,
    .useOp = operation<&ItemsShop::RainbowUse>(),
    .checkSpot = {-1.7505f, -4.57f, -3.87f},
};

// In the order the page lists them (and the round reads their in-use keys).
const TrailGoods* const allTrails[] = {&bronze, &silver, &gold, &rainbow};

bool owned(const TrailGoods& t) { return store::getInt(t.owned) == 1; }

void moveCheckMark(Vec3 spot, Vec3 scale) {
    if (GameObject* check = scene::find(obj::TrailCheckBtn)) {
        check->localPosition = spot;
        check->show(scale);
    }
}

// The trail the page marks as in use: none (the default trail) while
// "DefaultTrail" says so, else the first owned trail whose in-use key is 1, as
// the round reads them.
const TrailGoods* trailInUse() {
    if (store::getInt(keys::DefaultTrail) != 0) return nullptr;
    for (const TrailGoods* t : allTrails)
        if (owned(*t) && store::getInt(t->inUse) == 1) return t;
    return nullptr;
}

// The five in-use keys are one choice: 1 for the chosen trail (none: the
// default one), 0 for every other.
void storeChoice(const TrailGoods* chosen) {
    store::setInt(keys::DefaultTrail, chosen ? 0 : 1);
    for (const TrailGoods* t : allTrails) store::setInt(t->inUse, t == chosen ? 1 : 0);
}

Wallet wallet() { return Wallet{ItemsShop::shared().TumboCoins, tmpl::Coinpickup}; }

// First step: the coins cover the price, so the confirm button opens; nothing is paid yet.
void firstBuy(const TrailGoods& t) {
    if (wallet().covers(t.price)) scene::show(t.confirmButton, ButtonScale);
}

// Second step: pays, owns the trail and puts it in use at the next scheduler pass.
void finalBuy(ItemsShop& shop, const TrailGoods& t) {
    if (wallet().buy({t.price, t.owned})) shop.schedule(t.useOp, 0);
}

// Only an owned trail can be put in use, whatever control asked.
void use(const TrailGoods& t) {
    if (owned(t)) storeChoice(&t);
}

}  // namespace

// The page's marks come from showTrailMarks; the set-up stores the saved
// choice again for gold and rainbow (at the next pass) and rewrites
// "DefaultTrail".
void setUpTrailSection(ItemsShop& shop) {
    bool anyOwned = false;
    for (const TrailGoods* t : allTrails) {
        if (!owned(*t)) continue;
        anyOwned = true;
        if (store::getInt(t->inUse) == 1 && (t == &gold || t == &rainbow)) shop.schedule(t->useOp, 0);
    }
    store::setInt(keys::DefaultTrail, anyOwned ? 0 : 1);
}

// An owned trail is not for sale: its buy and confirm controls go, and its use
// button stands in their place unless it is the trail in use, which has the
// check mark instead.
void showTrailMarks() {
    const TrailGoods* inUse = trailInUse();
    for (const TrailGoods* t : allTrails) {
        const bool mine = owned(*t);
        shopmarks::showWhen(t->buyButton, !mine, BuyButtonScale);
        if (mine) scene::hide(t->confirmButton);
        shopmarks::showWhen(t->useButton, mine && t != inUse, ButtonScale);
    }
    if (inUse)
        moveCheckMark(inUse->checkSpot, CheckScale);
    else
        moveCheckMark(DefaultCheckSpot, DefaultCheckScale);
}

void ItemsShop::DefaultTrailUse() { storeChoice(nullptr); }

void ItemsShop::FirstBronzeTrailBuy() { firstBuy(bronze); }
void ItemsShop::BronzeTrailFinalBuy() { finalBuy(*this, bronze); }
void ItemsShop::BronzeUse() { use(bronze); }
void ItemsShop::FirstSilverTrailBuy() { firstBuy(silver); }
void ItemsShop::SilverTrailFinalBuy() { finalBuy(*this, silver); }
void ItemsShop::SilverUse() { use(silver); }
void ItemsShop::FirstGoldTrailBuy() { firstBuy(gold); }
void ItemsShop::GoldTrailFinalBuy() { finalBuy(*this, gold); }
void ItemsShop::GoldTrailUse() { use(gold); }
void ItemsShop::FirstRainbowTrailBuy() { firstBuy(rainbow); }
void ItemsShop::RainbowTrailFinalBuy() { finalBuy(*this, rainbow); }
void ItemsShop::RainbowUse() { use(rainbow); }

void registerTrailOps(TypeBuilder<ItemsShop>& t) {
    t.op<&ItemsShop::DefaultTrailUse>("DefaultTrailUse")
        .op<&ItemsShop::FirstBronzeTrailBuy>("FirstBronzeTrailBuy")
        .op<&ItemsShop::BronzeTrailFinalBuy>("BronzeTrailFinalBuy")
        .op<&ItemsShop::BronzeUse>("BronzeUse")
        .op<&ItemsShop::FirstSilverTrailBuy>("FirstSilverTrailBuy")
        .op<&ItemsShop::SilverTrailFinalBuy>("SilverTrailFinalBuy")
        .op<&ItemsShop::SilverUse>("SilverUse")
        .op<&ItemsShop::FirstGoldTrailBuy>("FirstGoldTrailBuy")
        .op<&ItemsShop::GoldTrailFinalBuy>("GoldTrailFinalBuy")
        .op<&ItemsShop::GoldTrailUse>("GoldTrailUse")
        .op<&ItemsShop::FirstRainbowTrailBuy>("FirstRainbowTrailBuy")
        .op<&ItemsShop::RainbowTrailFinalBuy>("RainbowTrailFinalBuy")
        .op<&ItemsShop::RainbowUse>("RainbowUse");
}
