// The round's end: the board clear, the continue offer, the extra life for
// coins and the game-over screen; and the registration of these operations
// and of the round end's components.
#include "round/RoundEnd.h"

#include <initializer_list>
#include <string>

#include "common/Counters.h"
#include "common/DataNames.h"
#include "common/Prices.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"
#include "round/AsteroidStorm.h"
#include "round/Destroy.h"
#include "round/DestroyFast.h"
#include "round/DestroyLong.h"
#include "round/GameOverCoins.h"
#include "round/GameOverCoinsplus.h"
#include "round/GameOverScore.h"
#include "round/HighScoreAnim.h"
#include "round/PauseAndScenes.h"
#include "round/ScreenSizeGame.h"
#include "round/Timer.h"

namespace {

using Names = NameList;

const Names Ordinary = {tmpl::PurplePlanet.clone(), tmpl::RedPlanet2.clone(), tmpl::RedPlanet3.clone(),
                        tmpl::RedPlanet4.clone(), tmpl::RedPlanet5.clone()};
const Names Special = {tmpl::GoldPlanet.clone(), tmpl::ComboPlanet.clone(), tmpl::RarePlanet.clone()};
const Names Life = {tmpl::LifePlanet2.clone(), tmpl::LifePlanet3.clone(), tmpl::LifePlanet5.clone(),
                    tmpl::LifePlanet6.clone()};
const Names Big = {tmpl::BigPlanet1.clone(), tmpl::BigPlanet2.clone(), tmpl::BigPlanet3.clone(),
                   tmpl::BigPlanet4.clone(), tmpl::BigPlanet5.clone()};
const std::string& DragBlock = tmpl::Drag_Block.clone();
const std::string& BurstOne = tmpl::MissionPlanetDeathParticle1;

// The first instance not already on its way out. A pass repeated faster than
// the frames runs several times before the removals at the end of the frame,
// and must not remove (and count) the same planet twice.
GameObject* firstLive(const std::string& name) {
    for (GameObject* o : world().findAll(name))
        if (!o->destroyed()) return o;
    return nullptr;
}

bool anyLive(Names names) {
    for (const std::string& n : names)
        if (firstLive(n)) return true;
    return false;
}

// Whether a planet of the current environment is still on the board.
bool boardHasPlanets(int environment) {
    if (environment == 3) return anyLive(Special) || anyLive(Life) || firstLive(DragBlock) || anyLive(Big);
    bool first = anyLive(Ordinary) || anyLive(Special);
    if (environment == 2) return first || anyLive(Life) || firstLive(DragBlock);
    return first;
}

// The burst of the board clear is wired to the round controller; other hosts of
// the pass (a ship, a button) borrow it.
std::string missionBurst(const Appear& host) {
    if (!host.MissionPlanetDeathParticle.name.empty()) return host.MissionPlanetDeathParticle.name;
    for (GameObject* o : world().objects())
        if (const Appear* a = o->get<Appear>(); a && a->roundController) return a->MissionPlanetDeathParticle.name;
    return {};
}

// A "+5" label that floats away from the removed planet; no score is added.
void floatingLabel(const Appear& host, Vec3 at, float rotation) {
    GameObject* label = world().instantiate(host.ComboText.name, at, rotation);
    if (!label) return;
    roundState().textectile = ObjectRef{"", label->id()};
    scene::setText(label, "+5");
    Appear::aimScoreLabel(label);
}

}  // namespace

void RoundEnd::PlanetDestroy() {
    World& w = world();
    roundState().PlanetCount = store::getReal(keys::PlanetCount);
    // The last pass of a clear ends the repetition; the pass itself still runs.
    if (!boardHasPlanets(roundState().Environment)) host_.cancel<&RoundEnd::PlanetDestroy>();

    const float rotation = host_.object().rotation();
    const std::string burst = missionBurst(host_);
    auto burstAt = [&](const std::string& effect, Vec3 at) { w.instantiate(effect, at, rotation); };
    // Ordinary planets: a burst, the floating label, the count and the break sounds.
    auto ordinary = [&](const std::string& name, const std::string& effect) {
        if (GameObject* p = firstLive(name)) {
            Vec3 at = p->position();
            burstAt(effect, at);
            // The label stands upright: a clear run from a turned ship would show it upside down.
            floatingLabel(host_, at, 0);
            w.destroy(p);
            Appear::PlanetCountDown();
            host_.playSound(host_.Thump);
            host_.PlanetBreakSound();
        }
    };
    ordinary(tmpl::PurplePlanet.clone(), BurstOne);
    for (const std::string& name : NameList{tmpl::RedPlanet2.clone(), tmpl::RedPlanet3.clone(),
                                            tmpl::RedPlanet4.clone(), tmpl::RedPlanet5.clone()})
        ordinary(name, burst);
    // Gold and combo planets: a burst, the count and a thump.
    for (const std::string& name : NameList{tmpl::GoldPlanet.clone(), tmpl::ComboPlanet.clone()})
        if (GameObject* p = firstLive(name)) {
            Vec3 at = p->position();
            burstAt(BurstOne, at);
            w.destroy(p);
            Appear::PlanetCountDown();
            w.instantiate(tmpl::Thump, at);
            host_.schedule<&Appear::TapSound>(0);
        }
    // The rest: a burst, the tap sound and the count.
    auto quietly = [&](const std::string& name, const std::string& effect) {
        if (GameObject* p = firstLive(name)) {
            burstAt(effect, p->position());
            host_.schedule<&Appear::TapSound>(0);
            w.destroy(p);
            Appear::PlanetCountDown();
        }
    };
    quietly(tmpl::RarePlanet.clone(), burst);
    if (roundState().Environment >= 2) {
        for (const std::string& name : Life) quietly(name, burst);
        quietly(DragBlock, BurstOne);
    }
    if (roundState().Environment == 3) {
        for (const std::string& name : Big) quietly(name, burst);
        quietly(DragBlock, burst);
    }
}

void RoundEnd::GameOver() {
    // The loss may be noticed more than once (the frame update, each contact that
    // took a life): one lost round gets one offer, and none over the game-over screen.
    if (roundState().timerend != 0 || scene::exists(tmpl::ShopHearts.clone())) return;
    world().instantiate(tmpl::ShopHearts);
    scene::show(obj::DisableBackground, {0.8f, 0.8f, 1});
    roundState().GameOverCheck = 1;
    store::setInt(keys::ThisRoundCoins, roundState().ThisRoundCoins);
    host_.schedule<&RoundEnd::DisableButtons>(0);
}

void RoundEnd::DisableButtons() { scene::show(obj::DisableBackground, {0.8f, 0.8f, 1}); }

void RoundEnd::ExtraLifePress() {
    roundState().TumboCoins = store::getInt(keys::TumboCoins);
    if (roundState().TumboCoins < prices::ExtraLife.coins) return;
    grantExtraLife();
    roundState().TumboCoins = counters::add(roundState().TumboCoins, -prices::ExtraLife.coins);
    store::setInt(keys::TumboCoins, roundState().TumboCoins);
}

void RoundEnd::grantExtraLife() {
    roundState().Heart = 5;
    store::setReal(keys::Heart, 5);
    // A running storm is dropped; the next frame update restarts play. The storm hid
    // the background that takes misses: it comes back with the storm's end.
    if (roundState().DoOnce == 1) {
        scene::show(obj::TouchBackground, {0.8f, 0.8f, 1});
        AsteroidStorm(host_).AstroidEnd();
    }
    roundState().AstroidActive = roundState().AstroidCount = roundState().DoOnce = 0;
    roundState().ExtraLifeTrigger = 1;
    roundState().GameOverCheck = 0;
    // A little easier than before.
    if (roundState().SpawnSpeed < 0.35f) roundState().SpawnSpeed += 0.02f;
    if (roundState().Tumbowarning < 0.45f) roundState().Tumbowarning += 0.07f;
    if (roundState().TumboSpeed > 8) roundState().TumboSpeed -= 0.15f;
    if (roundState().TrailSpawnDelay < 4.5f) roundState().TrailSpawnDelay += 0.2f;
    scene::show(obj::Heart1, {1.8f, 1.570968f, 1});
    scene::destroy(tmpl::ShopHearts.clone());
    scene::destroy(tmpl::SteelPlanet.clone());
}

void RoundEnd::EndTimerDone() {
    if (roundState().timerend != 0) return;
    World& w = world();
    w.instantiate(tmpl::GameOverTxt);
    // The daily round's score is checked by replay: it offers no video to double the coins.
    if (roundState().DailyRun != 1) w.instantiate(tmpl::DoubleCoinsBoxtest);
    // The gold ship counts the round's coins twice.
    if (store::getInt(keys::GoldShipUnlocked) == 1 && roundState().ThisRoundCoins > 0) {
        roundState().TumboCoins = counters::add(store::getInt(keys::TumboCoins), store::getInt(keys::ThisRoundCoins));
        store::setInt(keys::TumboCoins, roundState().TumboCoins);
        w.instantiate(tmpl::GoldTrailGameOver);
    }
    const bool tall = ScreenSizeGame::isTall();
    GameObject* again = w.instantiate(tmpl::PlayAgainBtn);
    if (again && tall) again->localScale = {1.1f, 1, 1};
    GameObject* menu = w.instantiate(tmpl::GameOverMenuBtn);
    if (menu && tall) menu->localPosition = {-2.3f, -4.93f, -4.1f};
    roundState().timerend = 1;
    scene::destroy(tmpl::ShopHearts.clone());
}

void registerRoundEndOps(TypeBuilder<Appear>& t) {
    t.op<&RoundEnd::PlanetDestroy>("PlanetDestroy")
        .op<&RoundEnd::GameOver>("GameOver")
        .op<&RoundEnd::DisableButtons>("DisableButtons")
        .op<&RoundEnd::EndTimerDone>("EndTimerDone")
        .op<&RoundEnd::ExtraLifePress>("ExtraLifePress")
        .op<&PauseAndScenes::PausePress>("PausePress")
        .op<&PauseAndScenes::ContinueBtn>("ContinueBtn")
        .op<&PauseAndScenes::ContinuePress>("ContinuePress")
        .op<&PauseAndScenes::ChangeSceneTitle>("ChangeSceneTitle")
        .op<&PauseAndScenes::ChangeSceneToTitle>("ChangeSceneToTitle")
        .op<&PauseAndScenes::ChangeSceneTutorial>("ChangeSceneTutorial")
        .op<&PauseAndScenes::AboutBtn>("AboutBtn")
        .op<&PauseAndScenes::VelkoWeb>("VelkoWeb")
        .op<&PauseAndScenes::MyWeb>("MyWeb")
        .op<&PauseAndScenes::Blast>("Blast")
        .field("velkoUrl", &Appear::velkoUrl)
        .field("myUrl", &Appear::myUrl);
}
