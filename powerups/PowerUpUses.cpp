// Using the power-ups: the four use operations of the power-up menu and the
// round controller's slow-time start and end.
#include <algorithm>
#include <string>

#include "common/DataNames.h"
#include "common/Prices.h"
#include "common/SavedKeys.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "platform/World.h"
#include "powerups/MissionPowerIcons.h"
#include "powerups/NotEnoughGold.h"
#include "powerups/PowerUI.h"
#include "round/Appear.h"
#include "round/AsteroidStorm.h"
#include "round/ScreenSizeGame.h"

namespace {

// What differs between the four power-ups when one is pressed.
struct PowerUpKind {
    const SavedKey& stockKey;
    int PowerUI::Shared::*stock;    // PowerUI's working copy of the saved stock
    int price;                      // the balance that buys one more
    const ObjectName& buyPanel;     // offered at stock 0
    const ObjectName& buyBadge;     // the menu's badge shown once the last unit is gone
    const ObjectName& amountLabel;  // the menu's stock label
    const ObjectName& missionBtn;   // the buy button of the mission-complete screen
    const OperationName* effect;    // the round-controller operation the use schedules; null for the bomb
};

const PowerUpKind Bomb{keys::Bombs,     &PowerUI::Shared::Bombs, prices::Bomb.coins,     obj::BombUI,
                       obj::BombBuyBtn, obj::BombAmount,         obj::MissionBombBuyBtn, nullptr};
const PowerUpKind Slow{
    keys::Slows,     &PowerUI::Shared::Slows, prices::Slow.coins,     obj::SlowUI,
    obj::SlowBuyBtn, obj::SlowAmount,         obj::MissionSlowBuyBtn, &operation<&Appear::SlowTimePress>()};
const PowerUpKind Repel{
    keys::Repels,     &PowerUI::Shared::Repels, prices::Repel.coins,     obj::RepelUI,
    obj::RepelBuyBtn, obj::RepelAmount,         obj::MissionRepelBuyBtn, &operation<&Appear::RepelOn>()};
const PowerUpKind Skip{
    keys::Skips,     &PowerUI::Shared::Skips, prices::Skip.coins,     obj::SkipUI,
    obj::SkipBuyBtn, obj::SkipAmount,         obj::MissionSkipBuyBtn, &operation<&Appear::SkipMission>()};

const ObjectName* const MissionButtons[] = {&obj::MissionBombBuyBtn, &obj::MissionSlowBuyBtn, &obj::MissionRepelBuyBtn,
                                            &obj::MissionSkipBuyBtn};

const Vec3 BuyPanelScale{0.8f, 0.73728f, 1};
const Vec3 BuyBadgeScale{0.75f, 0.9f, 1};
const Vec3 MissionButtonScale{0.165f, 0.192f, 0};
const Vec3 PauseButtonScale{0.5186143f, 0.483871f, 1};

bool shownByScale(const std::string& name) {
    const GameObject* o = scene::find(name);
    return o && o->localScale.x != 0;
}

bool missionCompleteShowing() { return shownByScale(obj::missioncompleteTxt); }

// The continue offer of a lost round is the "ShopHearts" panel.
bool continueOfferShowing() { return shownByScale(obj::ContinueBtn) || shownByScale(tmpl::ShopHearts.clone()); }

void scheduleOnAppear(PowerUI& ui, const OperationName& op) {
    if (Appear* a = ui.appearHere()) a->schedule(op, 0);
}

// The bomb: a blast over the whole field breaks every planet, and a running storm's asteroids burst.
void explodeBomb(PowerUI& ui) {
    if (roundState().AstroidActive == 1) {
        // One pass bursts one asteroid of each kind: run as many passes as the most numerous kind needs.
        size_t passes = 0;
        for (const std::string& n :
             NameList{tmpl::Astroid.clone(), tmpl::Astroid2.clone(), tmpl::Astroid3.clone(), tmpl::Astroid4.clone(),
                      tmpl::Astroid5.clone(), tmpl::Astroid6.clone(), tmpl::Astroid7.clone()})
            passes = std::max(passes, world().findAll(n).size());
        for (size_t i = 0; i < std::max<size_t>(passes, 1); ++i)
            scheduleOnAppear(ui, operation<&AsteroidStorm::AstroidDestroy>());
    }
    world().instantiate(tmpl::BombParticle);
    world().instantiate(tmpl::ExplodeCircleBig);
    world().instantiate(tmpl::BombSound);
}

// The guided first round's bomb demonstration: the lesson moves on, nothing is spent.
void guidedBomb(PowerUI& ui) {
    for (const std::string& t : NameList{tmpl::TutExplode, tmpl::TutMissions, tmpl::MissionsArrow, tmpl::TutNext})
        world().instantiate(t);
    scene::destroy(tmpl::TutPower.clone());
    scene::destroy(tmpl::PowerArrow.clone());
    scene::destroy(tmpl::BombHope.clone());
    // The blast breaks the four lesson planets: they stay until the round ends, out of sight.
    for (const std::string& o : NameList{tmpl::TutPlanet8.clone(), tmpl::TutPlanet9.clone(), tmpl::TutPlanet10.clone(),
                                         tmpl::TutPlanet11.clone()})
        scene::hide(o);
    scheduleOnAppear(ui, operation<&Appear::ItemsCheck>());
    // The lesson's last screen can be paused like any round.
    scene::show(obj::Pausebtn, PauseButtonScale);
}

// Spends a unit, or offers the buy panel, or refuses. Runs only when the round allows a use.
void useOrOffer(PowerUI& ui, const PowerUpKind& k, bool guided) {
    int& stock = PowerUI::shared().*k.stock;
    stock = store::getInt(k.stockKey);
    PowerUI::shared().TumboCoins = store::getInt(keys::TumboCoins);
    const int coins = PowerUI::shared().TumboCoins;
    if (guided) {
        guidedBomb(ui);
        return;
    }
    if (&k == &Repel) {
        if (coins < k.price && stock <= 0) {
            showNotEnoughGoldText();
            return;
        }
        if (roundState().AlienRepel == 1) return;  // a repel is already in force
    }
    if (coins >= k.price && stock == 0 && roundState().StopPlanets == 0) {
        scene::show(k.buyPanel, BuyPanelScale);
        ui.schedule<&PowerUI::Pausegame>(0);
    }
    if (&k != &Repel && coins < k.price && stock <= 0) {
        showNotEnoughGoldText();
        return;
    }

    if (stock == 1) {
        store::setInt(k.stockKey, 0);
        scene::show(k.buyBadge, BuyBadgeScale);
        scene::setText(k.amountLabel, std::to_string(stock));
        scene::hide(k.amountLabel);
        scheduleOnAppear(ui, operation<&Appear::ItemsCheck>());
    }
    if (stock >= 1) {
        stock -= 1;
        store::setInt(k.stockKey, stock);
        // Opening the menu hid the pause button: every use gives it back.
        scene::show(obj::Pausebtn, PauseButtonScale);
        if (k.effect)
            scheduleOnAppear(ui, *k.effect);
        else
            explodeBomb(ui);
        scene::setText(k.amountLabel, std::to_string(stock));
        scheduleOnAppear(ui, operation<&Appear::ItemsCheck>());
    }
}

// The press on the mission-complete screen offers the power-up's own buy button, or says it cannot be paid.
// The skip's refusal is judged on the stock the press found, so the last skip, just used, is not refused.
void closingChecks(const PowerUpKind& k, int stockBefore) {
    const int coins = PowerUI::shared().TumboCoins;
    if (&k == &Skip && coins < k.price && stockBefore <= 0) showNotEnoughGoldText();
    if (!missionCompleteShowing()) return;
    if (coins >= k.price) {
        for (const ObjectName* b : MissionButtons)
            if (*b != k.missionBtn) scene::hide(*b);
        scene::show(k.missionBtn, MissionButtonScale);
    } else {
        showNotEnoughGoldText();
    }
}

// A mission set is on the board: drawn, and not already finished (a finished one
// completes in this frame's update anyway). Between a completion and the next
// draw there is none, and a skip then has nothing to finish.
bool setOnBoard() {
    const bool finished =
        roundState().FirstMissionGoal < 1 && roundState().SecondMissionGoal < 1 && roundState().ThirdMissionGoal < 1;
    return roundState().MissionsUpdate == 1 && !finished;
}

void press(PowerUI& ui, const PowerUpKind& k) {
    PowerUI::shared().TumboCoins = store::getInt(keys::TumboCoins);
    const int stockBefore = store::getInt(k.stockKey);
    // Opening the lesson's menu takes "TutPower(Clone)" away, so a press on that menu's bomb
    // is the lesson's bomb as well, until the lesson has moved on to its last control.
    const bool onLessonMenu = ui.object().name == tmpl::TutPowerUI.clone() && !scene::exists(tmpl::TutNext.clone());
    const bool guided = &k == &Bomb && (scene::exists(tmpl::TutPower.clone()) || onLessonMenu);
    const bool inPlay = !missionCompleteShowing() && !continueOfferShowing() && store::getInt(keys::TutorialCheck) == 1;
    // A skip with no set on the board uses nothing and offers nothing.
    const bool canUse = &k != &Skip || setOnBoard();
    if ((inPlay && canUse) || guided) useOrOffer(ui, k, guided);
    closingChecks(k, stockBefore);
}

}  // namespace

void PowerUI::BombUse() { press(*this, Bomb); }
void PowerUI::SlowUse() { press(*this, Slow); }
void PowerUI::RepelUse() { press(*this, Repel); }
void PowerUI::SkipUse() { press(*this, Skip); }

void Appear::SlowTimePress() {
    World& w = world();
    roundState().SlowTimeActive = 1;
    w.setTimeScale(0.7f);
    const bool tall = ScreenSizeGame::isTall();
    GameObject* tint = w.instantiate(tmpl::SlowTimeBlue);
    if (tint && tall) tint->localScale = {0.48f, 0.6f, 1};
    // The hourglass counts 22 s of game time and runs SlowTimeOff when it is empty.
    GameObject* hourglass = w.instantiate(tmpl::HourGlassTimer);
    if (hourglass && tall) hourglass->localPosition = {-0.77f, -5.85f, -4.1f};
    scene::hide(obj::Outer_HourGlass_BTN);
    scene::hide(obj::Outer_HourGlass);
}

void Appear::SlowTimeOff() {
    scene::destroy(tmpl::SlowTimeBlue.clone());
    scene::show(obj::Outer_HourGlass_BTN, {0.18f, 0.18f, 1});
    scene::show(obj::Outer_HourGlass, {0.18f, 0.18f, 1});
    world().setTimeScale(1);
    roundState().SlowTimeActive = 0;
}

void registerPowerUpUseOps(TypeBuilder<PowerUI>& t) {
    t.op<&PowerUI::BombUse>("BombUse")
        .op<&PowerUI::SlowUse>("SlowUse")
        .op<&PowerUI::RepelUse>("RepelUse")
        .op<&PowerUI::SkipUse>("SkipUse");
}

void registerSlowTimeOps(TypeBuilder<Appear>& t) {
    t.op<&Appear::SlowTimePress>("SlowTimePress").op<&Appear::SlowTimeOff>("SlowTimeOff");
}
