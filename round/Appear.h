#pragma once
// The round controller and the operation host of the game scene.
//
// One object of the game scene (the round controller, marked roundController
// in the scene data) runs the scene start and the frame update. Many templates
// and scene objects carry their own copy as a host for operations (planet
// taps, buttons); since the operations work on the round's shared state
// (round/RoundState.h), held by the running world, they act on the round
// wherever they run.
#include <array>
#include <string>

#include "common/DataNames.h"
#include "common/SavedKeys.h"
#include "platform/Component.h"
#include "platform/Services.h"
#include "round/RoundState.h"

class Appear : public ComponentOf<Appear>, public RewardedVideoListener {
public:
    // The round's shared state is the world's: roundState() (round/RoundState.h).

    // Stops planets and runs for a screen or menu; a lost ship's pending release no longer applies.
    static void holdPlanets() {
        roundState().StopPlanets = 1;
        roundState().StopPlanetsByLoss = 0;
    }
    // A lost ship stops planets and runs; the stop is the loss's own unless another one is in force.
    static void holdPlanetsForLoss() {
        if (roundState().StopPlanets == 0) roundState().StopPlanetsByLoss = 1;
        roundState().StopPlanets = 1;
    }

    // One mission slot, as every walk over the three slots sees it: its shared
    // code, goal and finished flag, their saved keys, the round controller's
    // label and icon for it, and its row in the top bar.
    struct MissionSlot {
        int& code;
        int& goal;
        int& once;
        const SavedKey& codeKey;
        const SavedKey& goalKey;
        const SavedKey& onceKey;
        ObjectRef Appear::*label;     // the label showing the goal
        ObjectRef Appear::*icon;      // the icon drawn for the slot's code
        const ObjectName& labelName;  // the label's scene name
        const ObjectName& checkName;  // the check mark of a finished slot
        float y;                      // the row's height
        float labelZScale;            // z of the label's shown scale
    };
    static std::array<MissionSlot, 3> missionSlots();
    // Drag-block missions keep their count in the store.
    static bool isDragBlockMission(int code) { return code == 2 || code == 9 || code == 16; }

    // ---- data fields
    bool roundController = false;  // runs the scene start and the frame update
    // references the round controller is wired to
    ObjectRef Trail, HiScoreTxt, ComboPipeText, ScoreText, LvlTxt, TumboCoinsTxt;
    ObjectRef FirstMissionText, SecondMissionText, ThirdMissionText;
    ObjectRef BackgroundMusic;
    TemplateRef ComboText{tmpl::ComboText}, CoinAnim{tmpl::CoinAnim},
        MissionPlanetDeathParticle{tmpl::MissionPlanetDeathParticle};
    TemplateRef PurpleDeathParticle, ComboLerp;
    // sounds: a scene object or a template of that name, played by making a copy
    std::string Break1 = tmpl::Break1, Break2 = tmpl::Break2, Break3 = tmpl::Break3, Break4 = tmpl::Break4,
                Break5 = tmpl::Break5, Break6 = tmpl::Break6, Thump = tmpl::Thump, Coinpickup = tmpl::Coinpickup;
    std::string DefaultTrail, BronzeTrail, SilverTrail, GoldTrail, RainbowTrail;  // trail pictures
    bool isTargetPlayStore = true, isTestAd = true;

    // ---- working fields of the object that runs an operation
    ObjectRef TumboAstronaut, EndMark;
    int passplanets = 0;
    Box PlanetBounds;
    ObjectRef trailCollider;  // the run whose box trigger the spawner tests against
    // the video service's game identifiers and placement (set in the scene data)
    std::string appstoreID, playstoreID, rewardedVideoAd = "rewardedVideo";

    // ---- engine hooks
    void onSceneStart() override;
    void update() override;
    void onAppQuit() override;
    void onAppPause() override;  // the app goes away: a round in play pauses
    void onRemoved() override;   // the round controller stops listening to the video service
    void onVideoFinished(const std::string& placement, VideoResult result) override;

    // ---- round state and scene start
    void SoundOff();
    void MusicOff();
    void fade();
    void notfade();

    // ---- planet spawner
    void RandomAppear();
    void StartSpawn();

    // ---- taps and scoring
    void TapPurple();
    void AddScore();
    void redPlanetOneTap();
    void redPlanetTwoTap();
    void redPlanetThreeTap();
    void redPlanetFourTap();
    void redPlanetFiveTap();
    void LifePlanetTwoTap();
    void LifePlanetThreeTap();
    void LifePlanetFiveTap();
    void LifePlanetSixTap();
    void BigPlanetOneTap();
    void BigPlanetTwoTap();
    void BigPlanetThreeTap();
    void BigPlanetFourTap();
    void BigPlanetFiveTap();
    void TapSound();
    void tapLocation();
    void PowerBackgroundTouch();
    void PowerUpTouch();
    void TouchAppear();
    void CoinsCheck();
    void ItemsCheck();
    void ComboStep();
    void ComboPlanetTap();
    void goldPlanetTap();
    void RarePlanetTap();
    void RareAddScore();

    // ---- shared break steps (round/BreakSteps.cpp)
    void PlanetBreakEffects();
    void SpawnScoreLabel(int points);
    GameObject* makeScoreLabel(const std::string& text);  // at this object, kept in textectile
    static void aimScoreLabel(const GameObject* label);   // sets its glide from and to
    void PlanetBreakSound();
    static void MarkFinishedMissions();
    static void PlanetCountDown();
    void playSound(const std::string& soundName);

    // ==== missions, the frame update's progression and the environment change
    void Missions();
    void MissionCompleteInterface();
    void SkipMission();
    // Shows the drawn set's icons and goals and the level in the top bar.
    void showMissionSlots();
    // The spawners' repeat periods: SpawnSpeed and Tumbowarning + 2 kept above a playable floor.
    static double spawnPeriod();
    static double runPeriod();
    ObjectRef TumboLeftText;  // a Tumbonaut mission's label starts with its text
    std::string LifePlanet1, LifePlanet2, LifePlanet3, LifePlanet5, LifePlanet6;  // mission icons, environment 2
    std::string BigPlanet1, BigPlanet3, BigPlanet4, BigPlanet5;                   // and environment 3
    ObjectRef FirstMission, SecondMission, ThirdMission;  // the icon chosen for each mission slot
    ObjectRef PlanetsTappedTxt, TumboSavedTxt;            // labels of the mission-complete screen

private:
    void arrivalScreens();
    void keepMissionSlotsInStep();
    void restartAfterExtraLife();
    void endStormCutShort();
    void completeMissionSet();
    void changeEnvironment();
    void flyShip();

public:
    // ==== end missions

    // ==== rescue runs and lives (their operations: round/RescueRuns.h)
    int trailspawn = 0;            // direction of the newest run: 0 rightward, 1 leftward
    float traily = 0;              // local height of the newest run
    ObjectRef TumboAstronautflip;  // the ship of a leftward run, turned over
    ObjectRef rend;                // the part of the newest run that draws its picture
    // ==== end rescue runs

    // ==== round end, board clear, pause, continue, scene changes
    std::string velkoUrl, myUrl;  // the about panel's two profile pages (set in the scene data)
    // ==== end round end

    // ==== combo meter and special planets
    void backgroundTouch();  // a miss: the combo falls back to x1
    void ComboBackPress();   // buys back the round's best multiplier
    void ComboExplode();     // the combo step of a combo planet caught in a blast
    void GoldExplode();      // a gold planet caught in a blast pays a coin
    void ExplodeTouch();     // sound and bookkeeping of one planet broken by a blast
    // ==== end combo

    // ==== drag blocks, aliens, repel
    void DragTap();     // a drag-block half broken by the rare blast counts toward the drag missions
    void AlienTap();    // removes a tapped alien and its force field
    void RepelOn();     // the repel power-up: no aliens until RepelOff
    void RepelOff();    // the repel ends (at the next completed mission set)
    void AstroidTap();  // one asteroid smashed in the current storm
    // ==== end drag blocks

    // ==== second-environment introduction
    void DragTutorial();   // the drag-block lesson after the arrival screen
    void AlienTutorial();  // the alien lesson, once the lesson's halves have met
    void AlienTutPress();  // the lesson alien is gone: the environment's title and the explore button
    // ==== end second-environment introduction

    // ==== guided first round (tutorial/GuidedRound.cpp)
    TemplateRef TutorialText{tmpl::TutorialText};  // the praise label of a lesson tap
    ObjectRef TouchImage;                          // the floating power button's picture
    void TutPlanet1();
    void TutPlanet2();
    void TutPlanet3();  // also the hint "Taptheplanets"
    void LoadTutFour();
    void GreenArrow();      // the pointer, when nothing was tapped yet
    void RemovetutArrow();  // the pointer goes with the first tap
    void TutorialTap();     // one lesson tap: praise, and the next step of the script
    void TutTrails();       // the rescue ship demonstration starts
    void StopTutAnimation();
    void ComboTutTap();  // the lesson's combo planet: the meter climbs
    // ==== end guided first round

    // ==== asteroid storm: round/AsteroidStorm.h

    // ==== slow time (powerups/PowerUpUses.cpp)
    void SlowTimePress();  // game time at 0.7, the blue tint and the hourglass countdown
    void SlowTimeOff();    // the hourglass ran out: back to full speed
    // ==== end slow time

private:
    void countGoldMission();
    void countMission(int code, bool saveGoal);
    void frameUpdate();
    void placePlanet(const std::string& templateName, float x, float y, bool jitter, float j);
};

// Each subsystem registers its own operations and fields of Appear, and its own components.
void registerMissionOps(TypeBuilder<Appear>& t);        // round/Missions.cpp
void registerRescueRunOps(TypeBuilder<Appear>& t);      // round/RescueRuns.cpp
void registerRoundEndOps(TypeBuilder<Appear>& t);       // round/RoundEnd.cpp
void registerVideoOps(TypeBuilder<Appear>& t);          // round/RewardedVideo.cpp
void registerComboOps(TypeBuilder<Appear>& t);          // scoring/Combo.cpp
void registerSlowTimeOps(TypeBuilder<Appear>& t);       // powerups/PowerUpUses.cpp
void registerStormOps(TypeBuilder<Appear>& t);          // round/AsteroidStorm.cpp
void registerTutorialOps(TypeBuilder<Appear>& t);       // tutorial/SecondEnvironment.cpp
void registerGuidedRoundOps(TypeBuilder<Appear>& t);    // tutorial/GuidedRound.cpp
void registerSpecialPlanetOps(TypeBuilder<Appear>& t);  // scoring/SpecialPlanets.cpp
