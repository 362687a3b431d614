// The combo reset after a miss, the buy-back of the round's best multiplier,
// and the registration of the combo meter's and the blasts' parts.
#include "common/Counters.h"
#include "common/DataNames.h"
#include "common/Prices.h"
#include "common/Store.h"
#include "powerups/NotEnoughGold.h"
#include "round/Appear.h"
#include "scoring/ComboCollider.h"
#include "scoring/ComboLerp.h"
#include "scoring/ComboPipe.h"
#include "scoring/ComboPitch.h"
#include "scoring/ExplodeTouch.h"

namespace {
constexpr int BuyBackPrice = prices::ComboBuyBack.coins;

// The pipe bursts by the multiplier lost: one more burst at each of these.
constexpr int BurstFrom[] = {3, 7, 11, 14, 17, 20};
const TemplateName* const Bursts[] = {&tmpl::PipeExplode1, &tmpl::PipeExplode2, &tmpl::PipeExplode3,
                                      &tmpl::PipeExplode4, &tmpl::PipeExplode5, &tmpl::PipeExplode6};
}  // namespace

void Appear::backgroundTouch() {
    for (int i = 0; i < 6; ++i)
        if (roundState().multiplyer >= BurstFrom[i]) world().instantiate(*Bursts[i]);
    roundState().multiplyer = 1;
    roundState().GoldTappedAfter = 0;
    roundState().oncemultiplier = 0;
    roundState().Pipefill = 0;
    comboPipe::setFill(0);
    comboPipe::setText("x" + std::to_string(roundState().multiplyer));
    comboPipe::setSparks(0);
}

void Appear::ComboBackPress() {
    roundState().TumboCoins = store::getInt(keys::TumboCoins);
    if (roundState().TumboCoins < BuyBackPrice) {
        showNotEnoughGoldText();
        return;
    }
    roundState().HighestCombo = store::getInt(keys::HighestCombo);
    roundState().multiplyer = 0;
    roundState().oncemultiplier = 0;
    roundState().TumboCoins = counters::add(store::getInt(keys::TumboCoins), -BuyBackPrice);
    store::setInt(keys::TumboCoins, roundState().TumboCoins);
    schedule<&Appear::ItemsCheck>(0);
    roundState().Pipefill = 0;
    comboPipe::setFill(0);
    comboPipe::setText("x" + std::to_string(roundState().multiplyer));
    scene::hide(tmpl::ComboBack.clone());
    // The multiplier climbs back from 0 in one burst of combo breaks on this button.
    for (int i = 0; i < roundState().HighestCombo; ++i) schedule<&Appear::ComboPlanetTap>(0);
}

void registerComboOps(TypeBuilder<Appear>& t) {
    t.op<&Appear::backgroundTouch>("backgroundTouch")
        .op<&Appear::ComboBackPress>("ComboBackPress")
        .op<&Appear::ComboExplode>("ComboExplode")
        .op<&Appear::GoldExplode>("GoldExplode")
        .op<&Appear::ExplodeTouch>("ExplodeTouch");
}
