// The pause menu, the two continue buttons, leaving the game scene, the
// about panel and the new-best announcement.
#include "round/PauseAndScenes.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "common/TitleVisit.h"
#include "round/Appear.h"
#include "round/EnvironmentChange.h"

namespace {

constexpr Vec3 PauseButtonScale{0.5186143f, 0.483871f, 1};

// Play runs at 0.7 while slow time is on.
float playSpeed() { return roundState().SlowTimeActive == 1 ? 0.7f : 1.0f; }

// The drag block's halves (tagged "Player") stop touching things while the game is paused.
void setPlayerCircleTriggers(bool enabled) {
    for (GameObject* o : world().objects())
        if (o->tag == "Player" && o->activeInHierarchy() && o->trigger && o->trigger->shape == TriggerShape::Circle)
            o->trigger->enabled = enabled;
}

// The pause menu's button of a sound or music switch for its saved state
// (1 muted, 0 on); none for any other value.
const ObjectName* switchButton(int state, const ObjectName& muted, const ObjectName& on) {
    return state == 1 ? &muted : state == 0 ? &on : nullptr;
}

void openPage(const std::string& url) {
    if (!url.empty()) (void)world().urlOpener().open(url);
}

}  // namespace

void PauseAndScenes::PausePress() {
    World& w = world();
    roundState().Sound = store::getInt(keys::Sound);
    roundState().Music = store::getInt(keys::Music);
    if (!roundState().isPaused) {
        w.setTimeScale(0);
        roundState().isPaused = true;
        scene::show(obj::DisableBackground, {0.8f, 0.8f, 1});
        // The menu's own backdrop dims what stands in front of the shade too
        // (the mission-complete screen, the lessons), so the menu stands alone.
        scene::show(obj::PauseShade, {0.8f, 0.8f, 1});
        scene::show(obj::PausePlay, {0.25f, 0.25f, 1});
        scene::show(obj::PauseRestart, {0.2f, 0.2f, 1});
        scene::show(obj::PauseMenu, {0.2f, 0.2f, 1});
        scene::show(obj::PauseTxt, {0.035f, 0.035f, 1});
        scene::hide(obj::Pausebtn);
        for (const ObjectName* b : {switchButton(roundState().Sound, obj::SoundOn, obj::SoundOff),
                                    switchButton(roundState().Music, obj::MusicOn, obj::MusicOff)})
            if (b) scene::show(*b, {0.16f, 0.16f, 1});
        if (scene::exists(tmpl::Drag_Block.clone())) setPlayerCircleTriggers(false);
    } else {
        scene::show(obj::Pausebtn, PauseButtonScale);
        w.setTimeScale(playSpeed());
        roundState().isPaused = false;
        for (const std::string& n : NameList{obj::DisableBackground, obj::PauseShade, obj::PauseTxt, obj::PausePlay,
                                             obj::PauseRestart, obj::PauseMenu})
            scene::hide(n);
        for (const ObjectName* b : {switchButton(roundState().Sound, obj::SoundOn, obj::SoundOff),
                                    switchButton(roundState().Music, obj::MusicOn, obj::MusicOff)})
            if (b) scene::hide(*b);
        if (scene::exists(tmpl::Drag_Block.clone())) setPlayerCircleTriggers(true);
    }
}

// The app goes away (window hidden, minimised or unfocused): a round in play
// opens its pause menu, so that coming back the player resumes by choice. Where
// the player could not pause, nothing opens: a pause already on, the power-up
// menu (it hides the pause button and holds play itself), the continue offer
// and the game-over screen, and play that already stands still (the storm's
// freeze, a video). The host stops game time while away in every case.
void Appear::onAppPause() {
    if (!roundController || roundState().isPaused || roundState().GameOverCheck != 0 || roundState().timerend != 0)
        return;
    if (world().timeScale() == 0) return;
    GameObject* pauseButton = world().find(obj::Pausebtn);
    if (!pauseButton || !pauseButton->shown()) return;
    PauseAndScenes(*this).PausePress();
}

void PauseAndScenes::ContinueBtn() {
    world().setTimeScale(playSpeed());
    host_.object().hide();
    scene::show(obj::Pausebtn, PauseButtonScale);
}

void PauseAndScenes::ContinuePress() {
    // After the 5th and 10th set play waits for the new environment's arrival screens.
    const bool arrival = roundState().MissionCount % 5 == 0 && roundState().MissionCount <= 14;
    if (roundState().MissionCount % 5 != 0 || roundState().MissionCount >= 15) {
        scene::show(obj::Touch, {0.7f, 0.7f, 1});
        roundState().StopPlanets = 0;
    }
    scene::hide(obj::missioncompleteTxt);
    // The combo buy-back belongs to this screen: an offer still due 1 s into it
    // must not come after the screen has gone.
    for (GameObject* o : world().objects())
        if (Appear* a = o->get<Appear>(); a && a->roundController) a->cancel<&Appear::MissionCompleteInterface>();
    for (const std::string& n :
         NameList{tmpl::ComboBack.clone(), tmpl::PlanetsTappedTxt.clone(), tmpl::TumboSavedTxt.clone()})
        scene::destroy(n);
    // The next set, if drawn while the screen was open, shows now.
    if (roundState().SetWaitsForContinue == 1) host_.showMissionSlots();
    host_.schedule<&EnvironmentChange::EnableBackground>(0);
    for (const std::string& n :
         NameList{obj::MissionBombBuyBtn, obj::MissionSlowBuyBtn, obj::MissionRepelBuyBtn, obj::MissionSkipBuyBtn})
        scene::hide(n);
    if (arrival) host_.schedule<&EnvironmentChange::MasgoofChange>(0);
    world().destroy(&host_.object());
}

// Leaving the game scene: the state is set first and the scene is loaded last,
// so that nothing runs on this object once the scene is gone.
void PauseAndScenes::ChangeSceneTitle() {
    store::setReal(keys::TimePassed, TitleVisit::shared().Timepassed);
    world().setTimeScale(1);
    roundState().isPaused = false;
    world().loadScene(1);
}

void PauseAndScenes::ChangeSceneToTitle() {
    if (store::getInt(keys::HiScore) < roundState().Score) store::setInt(keys::HiScore, roundState().Score);
    roundState().TimePassed = TitleVisit::shared().Timepassed;
    store::setReal(keys::TimePassed, roundState().TimePassed);
    TitleVisit::shared().onlyonce = 0;
    world().setTimeScale(1);
    roundState().isPaused = false;
    world().loadScene(0);
}

void PauseAndScenes::ChangeSceneTutorial() {
    store::setInt(keys::TutorialCheck, 1);
    host_.cancel<&Appear::RandomAppear>();
    world().loadScene(1);
}

void PauseAndScenes::AboutBtn() { scene::show(obj::AboutUI, {0.483538f, 0.823608f, 1}); }

void PauseAndScenes::VelkoWeb() { openPage(host_.velkoUrl); }
void PauseAndScenes::MyWeb() { openPage(host_.myUrl); }

void PauseAndScenes::Blast() { world().instantiate(tmpl::NewHighScoreTxt); }
