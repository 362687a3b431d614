#pragma once
// The round's shared state: one per world, reached by every component of the
// game scene through its world (roundState().Score), whichever object runs
// the operation. Each member starts at its program-start value; scripts' `set`
// and `expect state` reach it by the name listed in scriptNames.
#include <map>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/World.h"

struct RoundState {
    ObjectRef AnyP;        // the coin object made at scene start
    ObjectRef textectile;  // the newest floating score label
    int Spaceship = 0;
    int PausedAstroids = 0;
    int Score = 0;
    int HiScore = 0;
    int TumboCoins = 0;
    int ThisRoundCoins = 0;
    int ThisRoundCoinsEnd = 0;
    int multiplyer = 1;
    int HighestCombo = 1;
    int StopPlanets = 0;
    // 1 while the stop in force is the one a lost ship set: only then may the
    // ship's burst release it (round/StartPlanets).
    int StopPlanetsByLoss = 0;
    int SlowTimeActive = 0;
    int masgoof = 0;
    int onetime = 0;
    int masgoof1 = 0;
    int onetime1 = 0;
    int trailflag = 0;
    int trailPlanetCollisionFlag = 0;
    float Heart = 3;
    int HeartCheck = 0;
    int TumboCount = 0;
    float PlanetCount = 0;
    int AstroidCount = 0;
    int PlanetsDestroyed = 0;
    int TumboSaved = 0;
    float TimePassed = 0;
    int AdsWatched = 0;
    int LevelCount = 0;
    int TumboRemaining = 0;
    float Tumbowarning = 1;
    float TrailSpawnDelay = 5;
    float TumboSpeed = 6;
    float SpawnSpeed = 0.5f;
    float SpawnSpeedNoTrails = 0.3f;
    Vec3 from{};
    Vec3 to{};
    Vec3 Coinfrom{};
    int oncemultiplier = 0;
    int DoOnce = 0;
    float nullQ = 0;  // the all-zero rotation given to the first floating label
    Vec3 Astronautflight{};
    int randplanet = 0;
    int randplanet1 = 0;
    bool forcefieldCheck = false;
    bool isPaused = false;
    int OnlyOnce = 0;
    int ExtraLifeTrigger = 0;
    int DoubleCoinsCounter = 0;
    // What the double-coins video paid on this game-over screen; 0 until it pays.
    int DoubleCoinsPaid = 0;
    // A continue video is playing: what the game-time scale and the pause button were
    // before it, given back when it is skipped or fails.
    int VideoHoldsRound = 0;
    float VideoHeldScale = 1;
    int VideoHidPause = 0;
    int GameOverCheck = 0;
    int AstroidActive = 0;
    int AstroidOnce = 0;
    int StopAstroidSpawn = 0;
    int StopAlien = 0;
    float Pipefill = 0;
    int timerend = 0;
    // 1 while the day's round is played (app/DailyRun.h): it offers no video.
    int DailyRun = 0;
    int Sound = 0;
    int Music = 0;
    int AlienRepel = 0;
    int RareCount = 0;
    int MissionsCompleted = 0;
    int MissionsUpdate = 0;
    // 1 while a set drawn behind the open mission-complete screen waits for the
    // screen's continue press to show its icons, goals and level.
    int SetWaitsForContinue = 0;
    int FirstMissionPlanet = 0;
    int SecondMissionPlanet = 0;
    int ThirdMissionPlanet = 0;
    int FirstMissionGoal = 0;
    int SecondMissionGoal = 0;
    int ThirdMissionGoal = 0;
    int StopLerp = 0;
    int HeatCheck = 0;
    int FirstMissionGoalBotRange = 2;
    int FirstMissionGoalTopRange = 4;
    int MissionCount = 0;
    int FirstOnceCheck = 1;
    int SecondOnceCheck = 1;
    int ThirdOnceCheck = 1;
    int Environment = 0;
    int PlanetsTappedAfterAlien = 0;
    int PlanetsTappedAfterAst = 0;
    int GoldTappedAfter = 0;
    int TutorialCheck = 0;
    int TutorialScore = 0;
    int RandomTopRange = 0;
    int ExplodeShipEquipped = 0;
    int ShieldActive = 0;
    int Bombs = 0;

    // The Tumbonaut picture the "Trail" template was made with, kept so that a skin
    // taken off in the same run of the app gives the default picture back.
    std::string tumbonautPictureAtStart;
    // The picture each run template was made with, kept so that a run gets it back
    // after another trail was put on the template when the round controller names
    // no picture for the trail in use.
    std::map<std::string, std::string> runPicturesAtStart;

    template <class Name>
    static void scriptNames(Name name) {
        name("Spaceship", &RoundState::Spaceship);
        name("PausedAstroids", &RoundState::PausedAstroids);
        name("Score", &RoundState::Score);
        name("HiScore", &RoundState::HiScore);
        name("TumboCoins", &RoundState::TumboCoins);
        name("ThisRoundCoins", &RoundState::ThisRoundCoins);
        name("ThisRoundCoinsEnd", &RoundState::ThisRoundCoinsEnd);
        name("multiplyer", &RoundState::multiplyer);
        name("HighestCombo", &RoundState::HighestCombo);
        name("StopPlanets", &RoundState::StopPlanets);
        name("StopPlanetsByLoss", &RoundState::StopPlanetsByLoss);
        name("SlowTimeActive", &RoundState::SlowTimeActive);
        name("masgoof", &RoundState::masgoof);
        name("onetime", &RoundState::onetime);
        name("masgoof1", &RoundState::masgoof1);
        name("onetime1", &RoundState::onetime1);
        name("trailflag", &RoundState::trailflag);
        name("trailPlanetCollisionFlag", &RoundState::trailPlanetCollisionFlag);
        name("Heart", &RoundState::Heart);
        name("HeartCheck", &RoundState::HeartCheck);
        name("TumboCount", &RoundState::TumboCount);
        name("PlanetCount", &RoundState::PlanetCount);
        name("AstroidCount", &RoundState::AstroidCount);
        name("PlanetsDestroyed", &RoundState::PlanetsDestroyed);
        name("TumboSaved", &RoundState::TumboSaved);
        name("TimePassed", &RoundState::TimePassed);
        name("AdsWatched", &RoundState::AdsWatched);
        name("LevelCount", &RoundState::LevelCount);
        name("TumboRemaining", &RoundState::TumboRemaining);
        name("Tumbowarning", &RoundState::Tumbowarning);
        name("TrailSpawnDelay", &RoundState::TrailSpawnDelay);
        name("TumboSpeed", &RoundState::TumboSpeed);
        name("SpawnSpeed", &RoundState::SpawnSpeed);
        name("SpawnSpeedNoTrails", &RoundState::SpawnSpeedNoTrails);
        name("from", &RoundState::from);
        name("to", &RoundState::to);
        name("Coinfrom", &RoundState::Coinfrom);
        name("oncemultiplier", &RoundState::oncemultiplier);
        name("DoOnce", &RoundState::DoOnce);
        name("randplanet", &RoundState::randplanet);
        name("randplanet1", &RoundState::randplanet1);
        name("forcefieldCheck", &RoundState::forcefieldCheck);
        name("isPaused", &RoundState::isPaused);
        name("OnlyOnce", &RoundState::OnlyOnce);
        name("ExtraLifeTrigger", &RoundState::ExtraLifeTrigger);
        name("DoubleCoinsCounter", &RoundState::DoubleCoinsCounter);
        name("DoubleCoinsPaid", &RoundState::DoubleCoinsPaid);
        name("VideoHoldsRound", &RoundState::VideoHoldsRound);
        name("VideoHeldScale", &RoundState::VideoHeldScale);
        name("VideoHidPause", &RoundState::VideoHidPause);
        name("GameOverCheck", &RoundState::GameOverCheck);
        name("AstroidActive", &RoundState::AstroidActive);
        name("AstroidOnce", &RoundState::AstroidOnce);
        name("StopAstroidSpawn", &RoundState::StopAstroidSpawn);
        name("StopAlien", &RoundState::StopAlien);
        name("Pipefill", &RoundState::Pipefill);
        name("timerend", &RoundState::timerend);
        name("DailyRun", &RoundState::DailyRun);
        name("Sound", &RoundState::Sound);
        name("Music", &RoundState::Music);
        name("AlienRepel", &RoundState::AlienRepel);
        name("RareCount", &RoundState::RareCount);
        name("MissionsCompleted", &RoundState::MissionsCompleted);
        name("MissionsUpdate", &RoundState::MissionsUpdate);
        name("SetWaitsForContinue", &RoundState::SetWaitsForContinue);
        name("FirstMissionPlanet", &RoundState::FirstMissionPlanet);
        name("SecondMissionPlanet", &RoundState::SecondMissionPlanet);
        name("ThirdMissionPlanet", &RoundState::ThirdMissionPlanet);
        name("FirstMissionGoal", &RoundState::FirstMissionGoal);
        name("SecondMissionGoal", &RoundState::SecondMissionGoal);
        name("ThirdMissionGoal", &RoundState::ThirdMissionGoal);
        name("StopLerp", &RoundState::StopLerp);
        name("HeatCheck", &RoundState::HeatCheck);
        name("FirstMissionGoalBotRange", &RoundState::FirstMissionGoalBotRange);
        name("FirstMissionGoalTopRange", &RoundState::FirstMissionGoalTopRange);
        name("MissionCount", &RoundState::MissionCount);
        name("FirstOnceCheck", &RoundState::FirstOnceCheck);
        name("SecondOnceCheck", &RoundState::SecondOnceCheck);
        name("ThirdOnceCheck", &RoundState::ThirdOnceCheck);
        name("Environment", &RoundState::Environment);
        name("PlanetsTappedAfterAlien", &RoundState::PlanetsTappedAfterAlien);
        name("PlanetsTappedAfterAst", &RoundState::PlanetsTappedAfterAst);
        name("GoldTappedAfter", &RoundState::GoldTappedAfter);
        name("TutorialCheck", &RoundState::TutorialCheck);
        name("TutorialScore", &RoundState::TutorialScore);
        name("RandomTopRange", &RoundState::RandomTopRange);
        name("ExplodeShipEquipped", &RoundState::ExplodeShipEquipped);
        name("ShieldActive", &RoundState::ShieldActive);
        name("Bombs", &RoundState::Bombs);
    }
};

inline RoundState& roundState() { return world().state<RoundState>(); }
