// Registers the round folder's components with their operations and data
// fields; the subsystems above add their own operations to the round
// controller's type. Shared state registers its script names itself (World::state).
#include "round/RegisterRound.h"

#include "common/DataNames.h"
#include "round/Appear.h"
#include "round/AssistMark.h"
#include "round/Astroid.h"
#include "round/CalmGlow.h"
#include "round/Destroy.h"
#include "round/DestroyFast.h"
#include "round/DestroyLong.h"
#include "round/EnvironmentBackground.h"
#include "round/GameOverCoins.h"
#include "round/GameOverCoinsplus.h"
#include "round/GameOverScore.h"
#include "round/HighScoreAnim.h"
#include "round/ScreenSizeGame.h"
#include "round/SoundCues.h"
#include "round/StartPlanets.h"
#include "round/Steel.h"
#include "round/Timer.h"
#include "round/TrailCheck.h"
#include "round/TrailEndMark.h"
#include "round/TumboPlanetCollision.h"

std::array<Appear::MissionSlot, 3> Appear::missionSlots() {
    return {{{roundState().FirstMissionPlanet, roundState().FirstMissionGoal, roundState().FirstOnceCheck,
              keys::FirstMissionPlanet, keys::FirstMissionGoal, keys::FirstOnceCheck, &Appear::FirstMissionText,
              &Appear::FirstMission, obj::FirstMissionText, obj::CheckMark1, 5.91f, 1},
             {roundState().SecondMissionPlanet, roundState().SecondMissionGoal, roundState().SecondOnceCheck,
              keys::SecondMissionPlanet, keys::SecondMissionGoal, keys::SecondOnceCheck, &Appear::SecondMissionText,
              &Appear::SecondMission, obj::SecondMissionText, obj::CheckMark2, 5.2f, 0},
             {roundState().ThirdMissionPlanet, roundState().ThirdMissionGoal, roundState().ThirdOnceCheck,
              keys::ThirdMissionPlanet, keys::ThirdMissionGoal, keys::ThirdOnceCheck, &Appear::ThirdMissionText,
              &Appear::ThirdMission, obj::ThirdMissionText, obj::CheckMark3, 4.45f, 0}}};
}

TypeBuilder<Appear> registerRoundComponents() {
    auto& r = ComponentRegistry::instance();
    auto appear = r.add<Appear>("Appear");
    registerMissionOps(appear);
    registerRescueRunOps(appear);
    registerRoundEndOps(appear);
    registerVideoOps(appear);
    registerStormOps(appear);
    appear.field("roundController", &Appear::roundController)
        .field("Trail", &Appear::Trail, "object")
        .field("HiScoreTxt", &Appear::HiScoreTxt, "object")
        .field("ComboPipeText", &Appear::ComboPipeText, "object")
        .field("ScoreText", &Appear::ScoreText, "object")
        .field("LvlTxt", &Appear::LvlTxt, "object")
        .field("TumboCoinsTxt", &Appear::TumboCoinsTxt, "object")
        .field("FirstMissionText", &Appear::FirstMissionText, "object")
        .field("SecondMissionText", &Appear::SecondMissionText, "object")
        .field("ThirdMissionText", &Appear::ThirdMissionText, "object")
        .field("BackgroundMusic", &Appear::BackgroundMusic, "object")
        .field("ComboText", &Appear::ComboText, "template")
        .field("CoinAnim", &Appear::CoinAnim, "template")
        .field("MissionPlanetDeathParticle", &Appear::MissionPlanetDeathParticle, "template")
        .field("PurpleDeathParticle", &Appear::PurpleDeathParticle, "template")
        .field("ComboLerp", &Appear::ComboLerp, "template")
        .field("Break1", &Appear::Break1)
        .field("Break2", &Appear::Break2)
        .field("Break3", &Appear::Break3)
        .field("Break4", &Appear::Break4)
        .field("Break5", &Appear::Break5)
        .field("Break6", &Appear::Break6)
        .field("Thump", &Appear::Thump)
        .field("Coinpickup", &Appear::Coinpickup)
        .field("DefaultTrail", &Appear::DefaultTrail, "picture")
        .field("BronzeTrail", &Appear::BronzeTrail, "picture")
        .field("SilverTrail", &Appear::SilverTrail, "picture")
        .field("GoldTrail", &Appear::GoldTrail, "picture")
        .field("RainbowTrail", &Appear::RainbowTrail, "picture")
        .field("isTargetPlayStore", &Appear::isTargetPlayStore)
        .field("isTestAd", &Appear::isTestAd)
        .op<&Appear::SoundOff>("SoundOff")
        .op<&Appear::MusicOff>("MusicOff")
        .op<&Appear::fade>("fade")
        .op<&Appear::notfade>("notfade")
        .op<&Appear::RandomAppear>("RandomAppear")
        .op<&Appear::StartSpawn>("StartSpawn");
    r.add<ScreenSizeGame>("ScreenSizeGame");
    r.add<StartPlanets>("StartPlanets").op<&StartPlanets::GoPlanets>("GoPlanets");
    r.add<Timer>("Timer")
        .field("timeAmt", &Timer::timeAmt)
        .op<&Timer::StartTimer>("StartTimer")
        .op<&Timer::EndTimer>("EndTimer");
    r.add<GameOverScore>("GameOverScore").field("GameOverScoretxt", &GameOverScore::GameOverScoretxt, "object");
    r.add<GameOverCoins>("GameOverCoins").field("GameOverCoinstxt", &GameOverCoins::GameOverCoinstxt, "object");
    r.add<GameOverCoinsplus>("GameOverCoinsplus")
        .field("GameOverCoinstxt", &GameOverCoinsplus::GameOverCoinstxt, "object");
    r.add<HighScoreAnim>("HighScoreAnim")
        .field("BestTxt", &HighScoreAnim::BestTxt, "object")
        .op<&HighScoreAnim::GoldTrailExplode>("GoldTrailExplode");
    r.add<AssistMark>("AssistMark").field("texts", &AssistMark::texts);
    r.add<Destroy>("Destroy").field("thisone", &Destroy::thisone, "object");
    r.add<DestroyFast>("DestroyFast").field("thisone", &DestroyFast::thisone, "object");
    r.add<CalmGlow>("CalmGlow").field("alpha", &CalmGlow::alpha);
    r.add<SoundCues>("SoundCues")
        .field("cues", &SoundCues::cues, "template")
        .field("lifeLostSeconds", &SoundCues::lifeLostSeconds);
    r.add<DestroyLong>("DestroyLong").field("thisone", &DestroyLong::thisone, "object");
    r.add<TumboPlanetCollision>("TumboPlanetCollision")
        .field("deathParticle", &TumboPlanetCollision::deathParticle, "template")
        .field("shieldParticle", &TumboPlanetCollision::shieldParticle, "template");
    r.add<TrailEndMark>("TrailEndMark");
    r.add<TrailCheck>("TrailCheck");
    r.add<Astroid>("Astroid");
    r.add<Astroid2>("Astroid2");
    r.add<Astroid3>("Astroid3");
    r.add<Astroid4>("Astroid4");
    r.add<Astroid5>("Astroid5");
    r.add<Astroid6>("Astroid6");
    r.add<Astroid7>("Astroid7");
    r.add<Steel>("Steel")
        .field("deathParticle", &Steel::deathParticle, "template")
        .field("deathParticleTumbo", &Steel::deathParticleTumbo, "template");
    r.add<EnvironmentBackground>("EnvironmentBackground")
        .field("Environment1", &EnvironmentBackground::Environment1, "picture")
        .field("Environment2", &EnvironmentBackground::Environment2, "picture")
        .field("Environment3", &EnvironmentBackground::Environment3, "picture");
    return appear;
}
