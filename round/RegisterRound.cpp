// Registers the round folder's components with their operations and data
// fields (the round controller's operations come from the subsystems that
// define them), and their class-wide state with the program-start reset and
// the script access.
#include "round/RegisterRound.h"

#include "platform/StaticFields.h"
#include "round/Appear.h"
#include "round/Astroid.h"
#include "round/DataNames.h"
#include "round/Destroy.h"
#include "round/DestroyFast.h"
#include "round/DestroyLong.h"
#include "round/EnvironmentBackground.h"
#include "round/GameOverCoins.h"
#include "round/GameOverCoinsplus.h"
#include "round/GameOverScore.h"
#include "round/HighScoreAnim.h"
#include "round/Steel.h"
#include "round/Timer.h"
#include "round/TrailCheck.h"
#include "round/TrailEndMark.h"
#include "round/TumboPlanetCollision.h"

void Appear::resetProgramStart() {
    AnyP = {};
    textectile = {};
    Spaceship = PausedAstroids = Score = HiScore = TumboCoins = ThisRoundCoins = ThisRoundCoinsEnd = 0;
    multiplyer = 1;
    HighestCombo = 1;
    StopPlanets = StopPlanetsByLoss = SlowTimeActive = 0;
    masgoof = onetime = masgoof1 = onetime1 = trailflag = trailPlanetCollisionFlag = 0;
    Heart = 3;
    HeartCheck = TumboCount = 0;
    PlanetCount = 0;
    AstroidCount = PlanetsDestroyed = TumboSaved = 0;
    TimePassed = 0;
    AdsWatched = LevelCount = TumboRemaining = 0;
    Tumbowarning = 1;
    TrailSpawnDelay = 5;
    TumboSpeed = 6;
    SpawnSpeed = 0.5f;
    SpawnSpeedNoTrails = 0.3f;
    from = to = Coinfrom = Astronautflight = {};
    oncemultiplier = DoOnce = 0;
    nullQ = 0;
    randplanet = randplanet1 = 0;
    forcefieldCheck = isPaused = false;
    OnlyOnce = ExtraLifeTrigger = DoubleCoinsCounter = GameOverCheck = AstroidActive = AstroidOnce = 0;
    StopAstroidSpawn = StopAlien = 0;
    Pipefill = 0;
    timerend = Sound = Music = AlienRepel = RareCount = MissionsCompleted = MissionsUpdate = SetWaitsForContinue = 0;
    FirstMissionPlanet = SecondMissionPlanet = ThirdMissionPlanet = 0;
    FirstMissionGoal = SecondMissionGoal = ThirdMissionGoal = 0;
    StopLerp = HeatCheck = 0;
    FirstMissionGoalBotRange = 2;
    FirstMissionGoalTopRange = 4;
    MissionCount = 0;
    FirstOnceCheck = SecondOnceCheck = ThirdOnceCheck = 1;
    Environment = 0;
    PlanetsTappedAfterAlien = PlanetsTappedAfterAst = GoldTappedAfter = 0;
    TutorialCheck = TutorialScore = RandomTopRange = 0;
    ExplodeShipEquipped = ShieldActive = Bombs = 0;
}

std::array<Appear::MissionSlot, 3> Appear::missionSlots() {
    return {{{FirstMissionPlanet, FirstMissionGoal, FirstOnceCheck, keys::FirstMissionPlanet, keys::FirstMissionGoal,
              keys::FirstOnceCheck, obj::FirstMissionText, obj::CheckMark1},
             {SecondMissionPlanet, SecondMissionGoal, SecondOnceCheck, keys::SecondMissionPlanet,
              keys::SecondMissionGoal, keys::SecondOnceCheck, obj::SecondMissionText, obj::CheckMark2},
             {ThirdMissionPlanet, ThirdMissionGoal, ThirdOnceCheck, keys::ThirdMissionPlanet, keys::ThirdMissionGoal,
              keys::ThirdOnceCheck, obj::ThirdMissionText, obj::CheckMark3}}};
}

namespace {

void registerStaticFields() {
    struct I {
        const char* n;
        int* p;
    };
    for (I f : std::initializer_list<I>{
             {"Spaceship", &Appear::Spaceship}, {"PausedAstroids", &Appear::PausedAstroids}, {"Score", &Appear::Score},
             {"HiScore", &Appear::HiScore}, {"TumboCoins", &Appear::TumboCoins}, {"ThisRoundCoins", &Appear::ThisRoundCoins},
             {"ThisRoundCoinsEnd", &Appear::ThisRoundCoinsEnd}, {"multiplyer", &Appear::multiplyer},
             {"HighestCombo", &Appear::HighestCombo}, {"StopPlanets", &Appear::StopPlanets},
             {"StopPlanetsByLoss", &Appear::StopPlanetsByLoss},
             {"SlowTimeActive", &Appear::SlowTimeActive}, {"masgoof", &Appear::masgoof}, {"onetime", &Appear::onetime},
             {"masgoof1", &Appear::masgoof1}, {"onetime1", &Appear::onetime1}, {"trailflag", &Appear::trailflag},
             {"trailPlanetCollisionFlag", &Appear::trailPlanetCollisionFlag}, {"HeartCheck", &Appear::HeartCheck},
             {"TumboCount", &Appear::TumboCount}, {"AstroidCount", &Appear::AstroidCount},
             {"PlanetsDestroyed", &Appear::PlanetsDestroyed}, {"TumboSaved", &Appear::TumboSaved},
             {"AdsWatched", &Appear::AdsWatched}, {"LevelCount", &Appear::LevelCount},
             {"TumboRemaining", &Appear::TumboRemaining}, {"oncemultiplier", &Appear::oncemultiplier},
             {"DoOnce", &Appear::DoOnce}, {"randplanet", &Appear::randplanet}, {"randplanet1", &Appear::randplanet1},
             {"OnlyOnce", &Appear::OnlyOnce}, {"ExtraLifeTrigger", &Appear::ExtraLifeTrigger},
             {"DoubleCoinsCounter", &Appear::DoubleCoinsCounter}, {"GameOverCheck", &Appear::GameOverCheck},
             {"AstroidActive", &Appear::AstroidActive}, {"AstroidOnce", &Appear::AstroidOnce},
             {"StopAstroidSpawn", &Appear::StopAstroidSpawn}, {"StopAlien", &Appear::StopAlien},
             {"timerend", &Appear::timerend}, {"Sound", &Appear::Sound}, {"Music", &Appear::Music},
             {"AlienRepel", &Appear::AlienRepel}, {"RareCount", &Appear::RareCount},
             {"MissionsCompleted", &Appear::MissionsCompleted}, {"MissionsUpdate", &Appear::MissionsUpdate},
             {"SetWaitsForContinue", &Appear::SetWaitsForContinue},
             {"FirstMissionPlanet", &Appear::FirstMissionPlanet}, {"SecondMissionPlanet", &Appear::SecondMissionPlanet},
             {"ThirdMissionPlanet", &Appear::ThirdMissionPlanet}, {"FirstMissionGoal", &Appear::FirstMissionGoal},
             {"SecondMissionGoal", &Appear::SecondMissionGoal}, {"ThirdMissionGoal", &Appear::ThirdMissionGoal},
             {"StopLerp", &Appear::StopLerp}, {"HeatCheck", &Appear::HeatCheck},
             {"FirstMissionGoalBotRange", &Appear::FirstMissionGoalBotRange},
             {"FirstMissionGoalTopRange", &Appear::FirstMissionGoalTopRange}, {"MissionCount", &Appear::MissionCount},
             {"FirstOnceCheck", &Appear::FirstOnceCheck}, {"SecondOnceCheck", &Appear::SecondOnceCheck},
             {"ThirdOnceCheck", &Appear::ThirdOnceCheck}, {"Environment", &Appear::Environment},
             {"PlanetsTappedAfterAlien", &Appear::PlanetsTappedAfterAlien},
             {"PlanetsTappedAfterAst", &Appear::PlanetsTappedAfterAst}, {"GoldTappedAfter", &Appear::GoldTappedAfter},
             {"TutorialCheck", &Appear::TutorialCheck}, {"TutorialScore", &Appear::TutorialScore},
             {"RandomTopRange", &Appear::RandomTopRange}, {"ExplodeShipEquipped", &Appear::ExplodeShipEquipped},
             {"ShieldActive", &Appear::ShieldActive}, {"Bombs", &Appear::Bombs}})
        StaticFields::add(f.n, f.p);
    struct F {
        const char* n;
        float* p;
    };
    for (F f : std::initializer_list<F>{{"Heart", &Appear::Heart}, {"PlanetCount", &Appear::PlanetCount},
                                        {"TimePassed", &Appear::TimePassed}, {"Tumbowarning", &Appear::Tumbowarning},
                                        {"TrailSpawnDelay", &Appear::TrailSpawnDelay}, {"TumboSpeed", &Appear::TumboSpeed},
                                        {"SpawnSpeed", &Appear::SpawnSpeed}, {"SpawnSpeedNoTrails", &Appear::SpawnSpeedNoTrails},
                                        {"Pipefill", &Appear::Pipefill}})
        StaticFields::add(f.n, f.p);
    StaticFields::add("forcefieldCheck", &Appear::forcefieldCheck);
    StaticFields::add("isPaused", &Appear::isPaused);
    StaticFields::add("from", &Appear::from);
    StaticFields::add("to", &Appear::to);
    StaticFields::add("Coinfrom", &Appear::Coinfrom);
    StaticFields::add("Steel.trailflag", &Steel::trailflag);
    StaticFields::add("TumboPlanetCollision.trailflag", &TumboPlanetCollision::trailflag);
}

template <class T>
void addAstroidKind(const std::string& name) {
    ComponentRegistry::instance().add<T>(name);
    StaticState::add(&T::resetProgramStart);
    StaticFields::add(name + ".GoTo", &T::GoTo);
    StaticFields::add(name + ".GoTo.x", &T::GoTo.x);
    StaticFields::add(name + ".GoTo.y", &T::GoTo.y);
}

}  // namespace

void registerRoundComponents() {
    auto& r = ComponentRegistry::instance();
    auto appear = r.add<Appear>("Appear");
    registerMissionOps(appear);
    registerRescueRunOps(appear);
    registerRoundEndOps(appear);
    registerComboOps(appear);
    registerSlowTimeOps(appear);
    registerStormOps(appear);
    registerTutorialOps(appear);
    registerSpecialPlanetOps(appear);
    appear
        .field("roundController", &Appear::roundController)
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
        .op<&Appear::StartSpawn>("StartSpawn")
        .op<&Appear::TapPurple>("TapPurple")
        .op<&Appear::AddScore>("AddScore")
        .op<&Appear::redPlanetOneTap>("redPlanetOneTap")
        .op<&Appear::redPlanetTwoTap>("redPlanetTwoTap")
        .op<&Appear::redPlanetThreeTap>("redPlanetThreeTap")
        .op<&Appear::redPlanetFourTap>("redPlanetFourTap")
        .op<&Appear::redPlanetFiveTap>("redPlanetFiveTap")
        .op<&Appear::LifePlanetTwoTap>("LifePlanetTwoTap")
        .op<&Appear::LifePlanetThreeTap>("LifePlanetThreeTap")
        .op<&Appear::LifePlanetFiveTap>("LifePlanetFiveTap")
        .op<&Appear::LifePlanetSixTap>("LifePlanetSixTap")
        .op<&Appear::BigPlanetOneTap>("BigPlanetOneTap")
        .op<&Appear::BigPlanetTwoTap>("BigPlanetTwoTap")
        .op<&Appear::BigPlanetThreeTap>("BigPlanetThreeTap")
        .op<&Appear::BigPlanetFourTap>("BigPlanetFourTap")
        .op<&Appear::BigPlanetFiveTap>("BigPlanetFiveTap")
        .op<&Appear::TapSound>("TapSound")
        .op<&Appear::tapLocation>("tapLocation")
        .op<&Appear::PowerBackgroundTouch>("PowerBackgroundTouch")
        .op<&Appear::PowerUpTouch>("PowerUpTouch")
        .op<&Appear::TouchAppear>("TouchAppear")
        .op<&Appear::CoinsCheck>("CoinsCheck")
        .op<&Appear::ItemsCheck>("ItemsCheck")
        .op<&Appear::ComboStep>("ComboStep")
        .op<&Appear::ComboPlanetTap>("ComboPlanetTap")
        .op<&Appear::goldPlanetTap>("goldPlanetTap")
        .op<&Appear::RarePlanetTap>("RarePlanetTap")
        .op<&Appear::RareAddScore>("RareAddScore");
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
    r.add<Destroy>("Destroy").field("thisone", &Destroy::thisone, "object");
    r.add<DestroyFast>("DestroyFast").field("thisone", &DestroyFast::thisone, "object");
    r.add<DestroyLong>("DestroyLong").field("thisone", &DestroyLong::thisone, "object");
    r.add<TumboPlanetCollision>("TumboPlanetCollision")
        .field("deathParticle", &TumboPlanetCollision::deathParticle, "template")
        .field("shieldParticle", &TumboPlanetCollision::shieldParticle, "template");
    r.add<TrailEndMark>("TrailEndMark");
    r.add<TrailCheck>("TrailCheck");
    addAstroidKind<Astroid>("Astroid");
    addAstroidKind<Astroid2>("Astroid2");
    addAstroidKind<Astroid3>("Astroid3");
    addAstroidKind<Astroid4>("Astroid4");
    addAstroidKind<Astroid5>("Astroid5");
    addAstroidKind<Astroid6>("Astroid6");
    addAstroidKind<Astroid7>("Astroid7");
    r.add<Steel>("Steel")
        .field("deathParticle", &Steel::deathParticle, "template")
        .field("deathParticleTumbo", &Steel::deathParticleTumbo, "template");
    r.add<EnvironmentBackground>("EnvironmentBackground")
        .field("Environment1", &EnvironmentBackground::Environment1, "picture")
        .field("Environment2", &EnvironmentBackground::Environment2, "picture")
        .field("Environment3", &EnvironmentBackground::Environment3, "picture");

    StaticState::add(&Appear::resetProgramStart);
    StaticState::add(&Steel::resetProgramStart);
    StaticState::add(&TumboPlanetCollision::resetProgramStart);
    registerStaticFields();
}
