// The round controller's frame update: labels, the lost round, the mission
// slots, the restart after an extra life, the asteroid storm, the completion of
// a mission set with its difficulty step and environment change, the floating
// score label and the rescue ship's flight.
#include <algorithm>

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"
#include "round/AsteroidStorm.h"
#include "round/EnvironmentChange.h"
#include "round/RescueRuns.h"
#include "round/RoundEnd.h"
#include "round/ScreenSizeGame.h"

namespace {

bool wideScreen() { return ScreenSizeGame::isTall(); }

bool shieldComesBack() { return store::getInt(keys::ShieldUnlocked) == 1 && store::getInt(keys::ShieldDisabled) == 0; }

ObjectRef refTo(const GameObject* o) { return ObjectRef{"", o ? o->id() : 0}; }

}  // namespace

// The difficulty steps have no floor, so the stored values may reach 0 and go
// negative; as repeat periods they are held at a pace a player can still meet
// (a planet at most every 0.1 s, a run at most every second). The stored values
// themselves keep following the steps, since an extra life eases them from there.
double Appear::spawnPeriod() { return std::max(static_cast<double>(roundState().SpawnSpeed), 0.1); }
double Appear::runPeriod() { return std::max(static_cast<double>(roundState().Tumbowarning) + 2.0, 1.0); }

void Appear::update() {
    if (roundController) frameUpdate();
}

void Appear::frameUpdate() {
    World& w = world();
    arrivalScreens();
    roundState().PlanetCount = store::getReal(keys::PlanetCount);

    scene::setText(TumboCoinsTxt.get(), std::to_string(roundState().ThisRoundCoins));
    scene::setText(ScoreText.get(), std::to_string(roundState().Score));
    if (GameObject* model = w.templateForEdit(ComboText.name); model && model->label)
        model->label->text = "+" + std::to_string(roundState().multiplyer);
    // A set drawn behind the mission-complete screen is the player's level once it shows.
    scene::setText(LvlTxt.get(), std::to_string(roundState().LevelCount - roundState().SetWaitsForContinue));

    if (roundState().Heart <= 4 && roundState().GameOverCheck == 0) {
        schedule<&RoundEnd::GameOver>(0);
        roundState().GameOverCheck = 1;
    }

    keepMissionSlotsInStep();
    if (roundState().ExtraLifeTrigger == 1) restartAfterExtraLife();
    AsteroidStorm(*this).stormFrameSteps();
    if (roundState().FirstMissionGoal < 1 && roundState().SecondMissionGoal < 1 && roundState().ThirdMissionGoal < 1 &&
        roundState().MissionsUpdate == 1)
        completeMissionSet();

    // The newest floating score label drifts toward its target, slowing as it nears it.
    if (GameObject* label = roundState().textectile.get()) {
        Vec3 p = label->position();
        label->setPosition(lerp(p, roundState().to, static_cast<float>(w.deltaTime())));
    }
    flyShip();
}

// After the 5th and the 10th set the continue button asks for the arrival screens.
void Appear::arrivalScreens() {
    if (roundState().masgoof == 1 && roundState().onetime == 0) {
        schedule<&EnvironmentChange::NewEnv>(0);
        schedule<&Appear::DragTutorial>(3);
        roundState().onetime = 1;
    }
    if (roundState().masgoof1 == 1 && roundState().onetime1 == 0) {
        schedule<&EnvironmentChange::NewEnv>(0);
        schedule<&EnvironmentChange::CosmicScreen>(3);
        roundState().onetime1 = 1;
    }
}

// Each slot's label shows its goal; a finished slot gets its check mark once.
void Appear::keepMissionSlotsInStep() {
    for (MissionSlot& s : missionSlots()) {
        // Drag-block missions are counted by the blocks themselves, in the store.
        if (isDragBlockMission(s.code)) s.goal = store::getInt(s.goalKey);
        scene::setText((this->*s.label).get(), std::to_string(s.goal));
        // Before the round's first draw the goals still hold the last round's values: nothing to mark.
        if (roundState().LevelCount > 0 && s.goal == 0 && s.once == 1) {
            scene::show(s.checkName, {0.5f, 0.5f, 1});
            scene::hide(s.labelName);
            s.once = 0;
            store::setInt(s.onceKey, 0);
        }
    }
}

void Appear::restartAfterExtraLife() {
    World& w = world();
    cancel<&Appear::RandomAppear>();
    cancel<&RescueRuns::TrailSpawn>();
    repeat<&Appear::RandomAppear>(1.6, spawnPeriod());
    repeat<&RescueRuns::TrailSpawn>(3.5, runPeriod());
    w.destroy(Trail.get());
    w.destroy(TumboAstronaut.get());
    roundState().trailflag = 0;
    store::setInt(keys::TrailFlag, 0);
    repeat<&RoundEnd::PlanetDestroy>(0, 0.2);
    scene::hide(obj::DisableBackground);
    roundState().ExtraLifeTrigger = 0;
}

// A storm cut short by a completed set: its spawners stop, its asteroids go.
void Appear::endStormCutShort() {
    AsteroidStorm(*this).cancelAsteroidStreams();
    schedule<&AsteroidStorm::AstroidDestroy>(0);
    roundState().AstroidActive = roundState().AstroidOnce = roundState().AstroidCount = 0;
    roundState().DoOnce = 0;
    for (const std::string& n :
         NameList{tmpl::SteelPlanet.clone(), tmpl::AstroidTut.clone(), tmpl::AstroidArrow.clone()})
        scene::destroy(n);
    AsteroidStorm(*this).AstroidEnd();
}

// All three goals are used up: the mission-complete screen, a harder game and the next set.
void Appear::completeMissionSet() {
    World& w = world();
    const bool wide = wideScreen();

    schedule<&Appear::Missions>(2);
    roundState().FirstOnceCheck = 0;
    store::setInt(keys::FirstOnceCheck, 0);
    cancel<&Appear::RandomAppear>();
    cancel<&RescueRuns::TrailSpawn>();

    if (roundState().Environment < 2) {
        roundState().SpawnSpeed -= 0.03f;
        roundState().Tumbowarning -= 0.12f;
        roundState().TumboSpeed += 0.52f;
        roundState().TrailSpawnDelay -= 0.5f;
    } else {
        roundState().SpawnSpeed -= 0.017f;
        roundState().Tumbowarning -= 0.07f;
        roundState().TumboSpeed += 0.3f;
        roundState().TrailSpawnDelay -= 0.37f;
    }
    roundState().FirstMissionGoalBotRange += 1;
    roundState().FirstMissionGoalTopRange += 1;
    roundState().RandomTopRange += 1;

    w.destroy(Trail.get());
    w.destroy(TumboAstronaut.get());
    roundState().trailflag = 0;
    store::setInt(keys::TrailFlag, 0);

    scene::show(obj::missioncompleteTxt, wide ? Vec3{0.34f, 0.35f, 1} : Vec3{0.4f, 0.4f, 1});
    if (shieldComesBack()) scene::show(obj::Sheild, {0.206058f, 0.1997269f, 0});
    for (const std::string& n : NameList{obj::PowerUpBackground, obj::BombUI, obj::SkipUI, obj::RepelUI, obj::SlowUI})
        scene::hide(n);
    for (const std::string& n : NameList{tmpl::EnvironmentTxts.clone(), tmpl::HeatTxt.clone(), tmpl::CosmicTxt.clone()})
        scene::destroy(n);

    GameObject* planets = w.instantiate(tmpl::PlanetsTappedTxt);
    if (planets && wide) planets->localScale = {0.03f, 0.03f, 1};
    GameObject* saved = w.instantiate(tmpl::TumboSavedTxt);
    if (saved && wide) saved->localScale = {0.032f, 0.029f, 1};
    PlanetsTappedTxt = refTo(scene::find(tmpl::PlanetsTappedTxt.clone()));
    TumboSavedTxt = refTo(scene::find(tmpl::TumboSavedTxt.clone()));
    scene::setText(PlanetsTappedTxt.get(), "Planets Destroyed: " + std::to_string(roundState().PlanetsDestroyed));
    scene::setText(TumboSavedTxt.get(), "Tumbonauts Saved: " + std::to_string(roundState().TumboSaved));

    GameObject* button = w.instantiate(tmpl::ContinueBtn);
    if (button && wide) button->localScale = {1.2f, 1.2f, 1};

    holdPlanets();
    schedule<&Appear::MissionCompleteInterface>(1);
    w.instantiate(tmpl::MissionCompleteAudio);
    scene::hide(obj::TouchBackground);
    scene::hide(obj::Touch);

    roundState().PlanetCount += 5;
    store::setReal(keys::PlanetCount, roundState().PlanetCount);
    repeat<&RoundEnd::PlanetDestroy>(0, 0.2);
    if (shieldComesBack()) store::setInt(keys::ShieldActive, 1);
    if (roundState().AstroidActive == 1) endStormCutShort();
    if (roundState().AlienRepel == 1) schedule<&Appear::RepelOff>(0);

    roundState().MissionCount += 1;
    const bool fifth = roundState().MissionCount % 5 == 0;
    if (!fifth) {
        repeat<&Appear::RandomAppear>(2.1, spawnPeriod());
        repeat<&RescueRuns::TrailSpawn>(4, runPeriod());
    }
    if (fifth && roundState().MissionCount <= 14) {
        // The periods are taken before the new environment's values are set.
        repeat<&Appear::RandomAppear>(0.1, spawnPeriod());
        repeat<&RescueRuns::TrailSpawn>(2, runPeriod());
        changeEnvironment();
    } else if (roundState().MissionCount >= 15) {
        // From the 16th set on, a count that is not a multiple of 5 also got the repetitions
        // above: both pairs run side by side until the next completed set cancels them.
        repeat<&Appear::RandomAppear>(0.1, spawnPeriod());
        repeat<&RescueRuns::TrailSpawn>(2, runPeriod());
    }
    roundState().MissionsUpdate = 0;
}

// Sets 5 and 10 lead into the next environment with its own starting pace.
void Appear::changeEnvironment() {
    if (roundState().Environment != 3) {
        roundState().TrailSpawnDelay = 4;
        roundState().TumboSpeed = 6.5f;
        roundState().SpawnSpeed = 0.45f;
        roundState().Tumbowarning = 0.8f;
    }
    roundState().Environment += 1;
    roundState().FirstMissionGoalBotRange = 7;
    roundState().FirstMissionGoalTopRange = 10;
    roundState().RandomTopRange = roundState().Environment == 3 ? 4 : 3;
}

// The rescue ship flies at TumboSpeed toward its end mark, in the plane of the
// screen (it keeps its own depth, so it stays drawn above its path).
void Appear::flyShip() {
    GameObject* mark = EndMark.get();
    GameObject* ship = TumboAstronaut.get();
    if (!mark || !ship || roundState().StopLerp != 0) return;
    Vec3 p = ship->position();
    Vec3 target{mark->position().x, mark->position().y, p.z};
    ship->setPosition(moveTowards(p, target, roundState().TumboSpeed * static_cast<float>(world().deltaTime())));
}
