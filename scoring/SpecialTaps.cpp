// Taps on gold and rare planets, and the coin of a gold planet caught in a blast.
#include "common/Counters.h"
#include "common/DataNames.h"
#include "common/Prices.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"

void Appear::goldPlanetTap() {
    World& w = world();
    Vec3 p = object().position();
    float r = object().rotation();
    if (!PurpleDeathParticle.name.empty()) w.instantiate(PurpleDeathParticle.name, p, r);
    GameObject* label = makeScoreLabel("+" + std::to_string(roundState().multiplyer));
    PlanetBreakEffects();
    if (roundState().multiplyer == 20) roundState().GoldTappedAfter += 1;
    if (GameObject* coin = w.instantiate(CoinAnim.name, p, r)) roundState().AnyP = ObjectRef{"", coin->id()};
    PlanetCountDown();
    aimScoreLabel(label);
    if (roundState().multiplyer >= 20) w.instantiate(tmpl::Twenty);
    playSound(Thump);
    playSound(Coinpickup);
    roundState().TumboCoins = counters::add(store::getInt(keys::TumboCoins), 1);
    store::setInt(keys::TumboCoins, roundState().TumboCoins);
    roundState().ThisRoundCoins = counters::add(roundState().ThisRoundCoins, 1);
    scene::setText(TumboCoinsTxt.get(), std::to_string(roundState().ThisRoundCoins));
    // From the price of the cheapest power-up on, a coin may light a button.
    if (roundState().TumboCoins >= prices::Bomb.coins) schedule<&Appear::CoinsCheck>(0);
    PlanetBreakSound();
    countGoldMission();
    MarkFinishedMissions();
    w.destroy(&object());
    w.destroy(tmpl::ExplodeCircle.clone(), 0.05);
}

// Runs on the blast's Appear; the blast itself makes the burst, the label and the coin.
void Appear::GoldExplode() {
    playSound(Thump);
    roundState().TumboCoins = counters::add(store::getInt(keys::TumboCoins), 1);
    store::setInt(keys::TumboCoins, roundState().TumboCoins);
    roundState().ThisRoundCoins = counters::add(roundState().ThisRoundCoins, 1);
    schedule<&Appear::CoinsCheck>(0);
    countGoldMission();
    MarkFinishedMissions();
}

// Changes the slots in memory only and stops at 0. Call it before MarkFinishedMissions, so that a
// goal going from 1 to 0 is marked by the same tap.
void Appear::countGoldMission() {
    for (MissionSlot& s : missionSlots())
        if ((s.code == 5 || s.code == 12 || s.code == 19) && s.goal > 0) s.goal -= 1;
}

void Appear::RarePlanetTap() {
    World& w = world();
    Vec3 p = object().position();
    float r = object().rotation();
    for (const std::string& t : NameList{tmpl::RareExplode, tmpl::RareRing, tmpl::RareParticle}) w.instantiate(t, p, r);
    if (!PurpleDeathParticle.name.empty()) w.instantiate(PurpleDeathParticle.name, p, r);
    GameObject* label = makeScoreLabel("+5");
    PlanetCountDown();
    schedule<&Appear::CoinsCheck>(0);
    aimScoreLabel(label);
    PlanetBreakSound();
    w.destroy(&object());
}

void Appear::RareAddScore() {
    roundState().Score = counters::add(roundState().Score, 5);
    scene::setText(ScoreText.get(), std::to_string(roundState().Score));
}
