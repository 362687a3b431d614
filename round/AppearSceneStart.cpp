// Scene start of the round controller, the app-quit save, the sound and music
// switches and the floating button's fading.
#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/SkinPictures.h"
#include "common/Store.h"
#include "platform/Prefs.h"
#include "platform/SoundSource.h"
#include "platform/audio/Mixer.h"
#include "round/Appear.h"
#include "round/RescueRuns.h"
#include "round/VideoOffers.h"

namespace {

std::string& defaultTumbonautPicture() { return roundState().tumbonautPictureAtStart; }

void setMasterVolume(float v) {
    if (Mixer* m = world().mixer()) m->setMasterVolume(v);
}

void setMusicVolume(const ObjectRef& music, float v) {
    if (GameObject* o = music.get())
        if (auto* s = o->get<SoundSource>()) s->volume = v;
}

}  // namespace

void Appear::onSceneStart() {
    if (!roundController) return;
    World& w = world();
    w.setTargetFrameRate(60);
    w.rewardedVideo().setListener(this);
    VideoOffers(*this).InitilizeAdvertisement();
    roundState().VideoHoldsRound = 0;
    roundState().DoubleCoinsPaid = 0;

    if (GameObject* run = Trail.get()) TumboAstronaut = ObjectRef{"", run->child(0) ? run->child(0)->id() : 0};
    store::setInt(keys::TrailFlag, 0);
    roundState().TutorialCheck = store::getInt(keys::TutorialCheck);
    // Only 1 means the guided round was played: a store with anything else in the key
    // (an older version's, a damaged one) plays it rather than starting an empty board.
    const bool guidedRound = roundState().TutorialCheck != 1;
    if (guidedRound) roundState().TutorialScore = 0;
    roundState().TumboCoins = store::getInt(keys::TumboCoins, 0);

    roundState().ThisRoundCoins = 0;
    roundState().OnlyOnce = 0;
    roundState().multiplyer = 1;
    // The maximum-combo announcement belongs to a round: a round left at x20 must not
    // keep the next round's first climb from showing it.
    roundState().oncemultiplier = 0;
    roundState().Heart = 6;
    store::setReal(keys::Heart, 6);
    roundState().PlanetCount = 0;
    roundState().LevelCount = 0;
    roundState().Tumbowarning = 1;
    roundState().TrailSpawnDelay = 5;
    roundState().TumboSpeed = 6;
    roundState().SpawnSpeed = 0.5f;
    roundState().SpawnSpeedNoTrails = 0.3f;
    roundState().FirstMissionGoalTopRange = 4;
    roundState().FirstMissionGoalBotRange = 2;
    roundState().RandomTopRange = 3;
    roundState().MissionCount = 0;
    roundState().FirstOnceCheck = roundState().SecondOnceCheck = roundState().ThirdOnceCheck = 1;
    roundState().Environment = 1;
    roundState().Score = 0;
    roundState().GameOverCheck = 0;
    roundState().AstroidCount = 0;
    roundState().AstroidActive = 0;
    roundState().AstroidOnce = 0;
    roundState().PlanetsTappedAfterAlien = 0;
    roundState().PlanetsTappedAfterAst = 0;

    roundState().HiScore = store::getInt(keys::HiScore, 0);
    scene::setText(HiScoreTxt.get(), "Best: " + std::to_string(roundState().HiScore));

    roundState().HeatCheck = roundState().DoOnce = roundState().PlanetsDestroyed = roundState().TumboSaved =
        roundState().SlowTimeActive = roundState().StopLerp = 0;
    roundState().StopPlanets = roundState().StopPlanetsByLoss = 0;
    roundState().PausedAstroids = roundState().AlienRepel = roundState().timerend = roundState().AdsWatched =
        roundState().masgoof = roundState().onetime = roundState().masgoof1 = 0;
    roundState().ThisRoundCoinsEnd = roundState().ThisRoundCoins = roundState().onetime1 =
        roundState().GoldTappedAfter = 0;

    store::setInt(keys::HighestCombo, 1);
    schedule<&Appear::fade>(3);

    roundState().Spaceship = store::getInt(keys::SpaceShipEquipped, 0);
    schedule<&Appear::ItemsCheck>(0);

    if (roundState().Spaceship == 0) {
        store::setInt(keys::ExplodeShipEquipped, 0);
        store::setInt(keys::ShieldActive, 0);
        // The skin goes on the template, so every run made from it wears it.
        if (GameObject* run = w.templateForEdit(tmpl::Trail))
            if (GameObject* naut = run->findInTree(obj::TumboAstronaut); naut && naut->sprite) {
                if (defaultTumbonautPicture().empty()) defaultTumbonautPicture() = naut->sprite->picture;
                const std::string* skin = skinPicture(store::getInt(keys::CurrentSkin));
                naut->sprite->picture = skin ? *skin : defaultTumbonautPicture();
            }
    }
    if (store::getInt(keys::ShieldUnlocked) == 1 && store::getInt(keys::ShieldDisabled) == 0) {
        store::setInt(keys::ShieldActive, 1);
        scene::show(obj::Sheild, {0.206058f, 0.1997269f, 0});
    }
    if (store::getInt(keys::ExplodeUnlocked) == 1 && store::getInt(keys::ExplodeDisabled) == 0)
        store::setInt(keys::ExplodeShipEquipped, 1);
    if (store::getInt(keys::ShieldDisabled) == 1) {
        store::setInt(keys::ShieldActive, 0);
        store::setInt(keys::ShieldShipEquipped, 0);
    }
    if (store::getInt(keys::ExplodeDisabled) == 1) store::setInt(keys::ExplodeShipEquipped, 0);

    roundState().Sound = store::getInt(keys::Sound);
    setMasterVolume(roundState().Sound == 1 ? 0.0f : 1.0f);
    roundState().Music = store::getInt(keys::Music);
    setMusicVolume(BackgroundMusic, roundState().Music == 1 ? 0.0f : 1.0f);

    for (const std::string& n : NameList{obj::PauseTxt, obj::PausePlay, obj::PauseRestart, obj::PauseMenu,
                                         obj::SoundOff, obj::SoundOn, obj::MusicOff, obj::MusicOn})
        scene::hide(n);

    roundState().Pipefill = 0;
    scene::setText(ComboPipeText.get(), "x" + std::to_string(roundState().multiplyer));

    if (guidedRound) {
        schedule<&Appear::TutPlanet1>(0);
        schedule<&Appear::TutPlanet2>(0.5);
        schedule<&Appear::TutPlanet3>(1);
        schedule<&Appear::GreenArrow>(3);
        schedule<&Appear::Missions>(0);
        scene::hide(obj::Touch);
    } else {
        repeat<&Appear::RandomAppear>(0.1, roundState().SpawnSpeed);
        repeat<&RescueRuns::TrailSpawn>(2, roundState().Tumbowarning + 2);
        schedule<&Appear::Missions>(1);
        w.instantiate(tmpl::EnvironmentTxts);
        w.instantiate(tmpl::HeatTxt);
        schedule<&Appear::StartSpawn>(2);
    }

    store::setReal(keys::Heart, roundState().Heart);
    store::setReal(keys::PlanetCount, roundState().PlanetCount);
    store::setInt(keys::FunctionCalled, 0);
    roundState().HeartCheck = 4;

    const GameObject* label = w.findTemplate(ComboText.name);
    GameObject* made = label ? w.instantiate(*label, roundState().from, roundState().nullQ) : nullptr;
    roundState().textectile = ObjectRef{"", made ? made->id() : 0};
    // Only a start for the glide: nothing was scored, so it shows nothing over the opening texts.
    scene::setText(made, "");
    GameObject* coin = w.instantiate(CoinAnim.name);
    roundState().AnyP = ObjectRef{"", coin ? coin->id() : 0};
    // Nor is a coin collected: the coin stays out of sight instead of sliding beside the coin icon.
    if (coin) coin->hide();

    roundState().MissionsCompleted = 0;
    roundState().SetWaitsForContinue = 0;
    for (const std::string& n :
         NameList{obj::red_planet, obj::DisableBackground, obj::missioncompleteTxt, obj::redplanet2, obj::redplanet3,
                  obj::redplanet4, obj::redplanet5, obj::gold_planet, obj::Tumbonaut, obj::FirstMissionText,
                  obj::CheckMark1, obj::SecondMissionText, obj::CheckMark2, obj::ThirdMissionText, obj::CheckMark3})
        scene::hide(n);
    // The level shows from the first set's draw on; before it there is no level to show.
    scene::hide(obj::LevelLabel);
    if (GameObject* level = LvlTxt.get()) level->hide();
}

void Appear::onAppQuit() {
    if (!roundController) return;
    if (store::getInt(keys::HiScore) < roundState().Score) store::setInt(keys::HiScore, roundState().Score);
    store::setReal(keys::TimePassed, roundState().TimePassed);
}

void Appear::SoundOff() {
    roundState().Sound = store::getInt(keys::Sound);
    if (roundState().Sound == 0) {
        setMasterVolume(0);
        store::setInt(keys::Sound, 1);
        scene::show(obj::SoundOn, {0.16f, 0.16f, 1});
        scene::hide(obj::SoundOff);
    } else if (roundState().Sound == 1) {
        setMasterVolume(1);
        store::setInt(keys::Sound, 0);
        scene::show(obj::SoundOff, {0.16f, 0.16f, 1});
        scene::hide(obj::SoundOn);
    }
}

void Appear::MusicOff() {
    roundState().Music = store::getInt(keys::Music);
    GameObject* round = nullptr;
    // The music source is wired to the round controller; a button's copy may not have it.
    for (GameObject* o : world().objects())
        if (auto* a = o->get<Appear>(); a && a->roundController) round = o;
    const ObjectRef& music =
        BackgroundMusic.name.empty() && round ? round->get<Appear>()->BackgroundMusic : BackgroundMusic;
    if (roundState().Music == 0) {
        setMusicVolume(music, 0);
        store::setInt(keys::Music, 1);
        scene::show(obj::MusicOn, {0.16f, 0.16f, 1});
        scene::hide(obj::MusicOff);
    } else if (roundState().Music == 1) {
        setMusicVolume(music, 1);
        store::setInt(keys::Music, 0);
        scene::show(obj::MusicOff, {0.16f, 0.16f, 1});
        scene::hide(obj::MusicOn);
    }
}

void Appear::fade() { scene::setColor(obj::Touch, {1, 1, 1, 0.2f}); }
void Appear::notfade() { scene::setColor(obj::Touch, {1, 1, 1, 1}); }
