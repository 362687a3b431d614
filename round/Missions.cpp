// Mission sets: drawing and showing a set of three missions, the combo
// buy-back offer of the mission-complete screen, and the skip power-up's effect.
#include <algorithm>
#include <utility>

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"
#include "round/EnvironmentChange.h"
#include "round/HandSide.h"
#include "round/ScreenSizeGame.h"

namespace {

// The seven mission families; a code's family is (code - 1) % 7 in every
// environment. Each has an icon in the scene, and in environments 2 and 3 the
// icon wears the picture of that environment's planet.
struct Family {
    const ObjectName& icon;
    std::string Appear::*env2Picture;
    std::string Appear::*env3Picture;
};
const Family families[7] = {
    {obj::red_planet, &Appear::LifePlanet6, &Appear::BigPlanet1},
    {obj::redplanet2, &Appear::LifePlanet1, &Appear::LifePlanet1},
    {obj::redplanet3, &Appear::LifePlanet2, &Appear::BigPlanet3},
    {obj::redplanet4, &Appear::LifePlanet3, &Appear::BigPlanet4},
    {obj::gold_planet, nullptr, nullptr},
    {obj::Tumbonaut, nullptr, nullptr},
    {obj::redplanet5, &Appear::LifePlanet5, &Appear::BigPlanet5},
};

const Family& familyOf(int code) { return families[((code - 1) % 7 + 7) % 7]; }
bool isTumbonautMission(int code) { return code == 6 || code == 13 || code == 20; }

bool missionCompleteShowing() {
    const GameObject* screen = scene::find(obj::missioncompleteTxt);
    return screen && screen->localScale.x != 0;
}

Appear* roundControllerCopy() {
    for (GameObject* o : world().objects())
        if (auto* a = o->get<Appear>(); a && a->roundController) return a;
    return nullptr;
}

}  // namespace

void Appear::Missions() {
    // A start button schedules the draw on its own copy; the round controller holds the icons and labels.
    if (!roundController)
        if (Appear* round = roundControllerCopy()) return round->Missions();

    World& w = world();
    for (const std::string& n :
         NameList{obj::CheckMark1, obj::CheckPS1, obj::CheckMark2, obj::CheckPS2, obj::CheckMark3, obj::CheckPS3,
                  obj::red_planet, obj::redplanet2, obj::redplanet3, obj::redplanet4, obj::redplanet5, obj::gold_planet,
                  obj::Tumbonaut})
        scene::hide(n);
    roundState().PlanetCount = 0;
    store::setReal(keys::PlanetCount, 0);
    roundState().LevelCount += 1;

    // Three distinct codes from the environment's range, each redrawn until it differs.
    const int env = std::clamp(roundState().Environment, 1, 3);
    const int lowest = 1 + 7 * (env - 1), pastHighest = lowest + 7;
    Random& r = w.random();
    roundState().FirstMissionPlanet = r.range(lowest, pastHighest);
    do roundState().SecondMissionPlanet = r.range(lowest, pastHighest);
    while (roundState().SecondMissionPlanet == roundState().FirstMissionPlanet);
    do roundState().ThirdMissionPlanet = r.range(lowest, pastHighest);
    while (roundState().ThirdMissionPlanet == roundState().FirstMissionPlanet ||
           roundState().ThirdMissionPlanet == roundState().SecondMissionPlanet);

    const auto slots = missionSlots();
    for (const MissionSlot& s : slots) store::setInt(s.codeKey, s.code);
    for (const MissionSlot& s : slots) {
        s.goal = r.range(roundState().FirstMissionGoalBotRange, roundState().FirstMissionGoalTopRange);
        store::setInt(s.goalKey, s.goal);
    }
    roundState().MissionsUpdate = 1;
    for (const MissionSlot& s : slots) {
        s.once = 1;
        store::setInt(s.onceKey, 1);
    }

    for (const MissionSlot& s : slots) {
        const Family& f = familyOf(s.code);
        GameObject* icon = scene::find(f.icon);
        this->*s.icon = ObjectRef{"", icon ? icon->id() : 0};
        std::string Appear::*picture = env == 2 ? f.env2Picture : env == 3 ? f.env3Picture : nullptr;
        if (icon && icon->sprite && picture && !(this->*picture).empty()) icon->sprite->picture = this->*picture;
        // The drag blocks count these missions under code 2 in every environment.
        if (isDragBlockMission(s.code)) store::setInt(s.codeKey, 2);
    }

    for (const MissionSlot& s : slots) {
        if (isTumbonautMission(s.code)) {
            const GameObject* left = TumboLeftText.get();
            scene::setText((this->*s.label).get(), left && left->label ? left->label->text : "");
        } else {
            scene::setText((this->*s.label).get(), std::to_string(s.goal));
        }
    }

    // Drawn 2 s after a completion, the set would show behind a mission-complete
    // screen the player has not closed yet: its continue press shows it.
    if (missionCompleteShowing()) {
        roundState().SetWaitsForContinue = 1;
        return;
    }
    showMissionSlots();
}

void Appear::showMissionSlots() {
    if (!roundController)
        if (Appear* round = roundControllerCopy()) return round->showMissionSlots();
    roundState().SetWaitsForContinue = 0;
    const float x = HandSide::x(ScreenSizeGame::isTall() ? -2.6f : -2.99f);
    for (const MissionSlot& s : missionSlots()) {
        if (GameObject* icon = (this->*s.icon).get()) {
            // The Tumbonaut icon is drawn a little smaller.
            const float scale = isTumbonautMission(s.code) ? 0.065f : 0.07f;
            icon->show({scale, scale, 1});
            icon->localPosition = {x, s.y, 0};
        }
        // A slot already marked finished keeps its check mark in place of its goal.
        if (s.once == 1) scene::show(s.labelName, {0.008f, 0.008f, s.labelZScale});
    }
    scene::show(obj::LevelLabel, {1, 1, 1});
    if (GameObject* level = LvlTxt.get()) level->show({1, 1, 1});
}

void Appear::MissionCompleteInterface() {
    const int best = store::getInt(keys::HighestCombo);
    if (roundState().multiplyer < best) world().instantiate(tmpl::ComboBack);
    scene::setText(obj::ComboValue, "x" + std::to_string(best));
}

void Appear::SkipMission() {
    if (roundState().MissionsUpdate != 1) return;  // no set on the board: nothing to finish
    for (const MissionSlot& s : missionSlots()) {
        s.goal = 0;
        store::setInt(s.goalKey, 0);
    }
    roundState().MissionsUpdate = 1;
    if (world().timeScale() == 0) world().setTimeScale(1);
}

void registerMissionOps(TypeBuilder<Appear>& t) {
    t.op<&Appear::Missions>("Missions")
        .op<&Appear::MissionCompleteInterface>("MissionCompleteInterface")
        .op<&Appear::SkipMission>("SkipMission")
        .op<&EnvironmentChange::MasgoofChange>("MasgoofChange")
        .op<&EnvironmentChange::NewEnv>("NewEnv")
        .op<&EnvironmentChange::CosmicScreen>("CosmicScreen")
        .op<&EnvironmentChange::ExplorePress>("ExplorePress")
        .op<&EnvironmentChange::EnableBackground>("EnableBackground")
        .op<&EnvironmentChange::Startbtnpress>("Startbtnpress")
        .field("TumboLeftText", &Appear::TumboLeftText, "object");
    for (auto [name, member] : {std::pair{"LifePlanet1", &Appear::LifePlanet1},
                                {"LifePlanet2", &Appear::LifePlanet2},
                                {"LifePlanet3", &Appear::LifePlanet3},
                                {"LifePlanet5", &Appear::LifePlanet5},
                                {"LifePlanet6", &Appear::LifePlanet6},
                                {"BigPlanet1", &Appear::BigPlanet1},
                                {"BigPlanet3", &Appear::BigPlanet3},
                                {"BigPlanet4", &Appear::BigPlanet4},
                                {"BigPlanet5", &Appear::BigPlanet5}})
        t.field(name, member, "picture");
}
