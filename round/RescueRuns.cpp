#include "round/RescueRuns.h"

#include <map>

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "platform/Animator.h"
#include "round/Appear.h"
#include "round/TrailCheck.h"
#include "round/TrailEndMark.h"
#include "round/TumboPlanetCollision.h"

namespace {

// Where a flipped ship sits in a leftward run: the gold ship is drawn nearer.
constexpr Vec3 FlippedShip{-0.18f, 5.68f, -1};
constexpr Vec3 FlippedGoldShip{0, 5.68f, -2.18f};

std::string& ownPicture(const std::string& templateName, const std::string& current) {
    return roundState().runPicturesAtStart.try_emplace(templateName, current).first->second;
}

bool isRescueMission(int code) { return code == 6 || code == 13 || code == 20; }

// The warning sign rides on the ship; it stays upright however the run is turned.
// On a turned-over ship it is drawn mirrored top to bottom, which half a turn rights.
void keepWarningUpright(GameObject& run, bool shipTurnedOver) {
    GameObject* ship = run.child(0);
    GameObject* warning = ship ? ship->findInTree(obj::RunWarning) : nullptr;
    if (warning) warning->localRotation += (shipTurnedOver ? 180.0f : 0.0f) - warning->rotation();
}

}  // namespace

const TemplateName* RescueRuns::runTemplateName(int ship) {
    switch (ship) {
        case 0:
            return &tmpl::Trail;
        case 1:
            return &tmpl::TrailShield;
        case 2:
            return &tmpl::TrailExplode;
        case 3:
            return &tmpl::TrailGold;
        default:
            return nullptr;
    }
}

GameObject* RescueRuns::runOnScreen(int ship) {
    const TemplateName* run = runTemplateName(ship);
    return run ? world().find(run->clone()) : nullptr;
}

GameObject* RescueRuns::runPicture(GameObject& run) { return run.childNamed(obj::TrailPath); }

void RescueRuns::TrailSpawn() {
    World& w = world();
    if (!runTemplateName(roundState().Spaceship) || runOnScreen(roundState().Spaceship)) return;
    if (roundState().HeatCheck != 1 || roundState().StopPlanets != 0 || roundState().StopLerp != 0) return;

    store::setInt(keys::TrailFlag, 1);
    host_.trailspawn = w.random().range(0, 2);
    roundState().TumboCount += 1;
    host_.traily = roundState().AstroidActive == 1 ? w.random().range(-2.78f, 1.0f) : w.random().range(-3.78f, 2.0f);

    host_.cancel<&RescueRuns::TrailSpawn>();
    host_.cancel<&Appear::RandomAppear>();
    host_.repeat<&Appear::RandomAppear>(0, Appear::spawnPeriod());

    roundState().Spaceship = store::getInt(keys::SpaceShipEquipped, 0);
    const TemplateName* templateName = runTemplateName(roundState().Spaceship);
    GameObject* model = templateName ? w.templateForEdit(*templateName) : nullptr;
    if (!model) {
        host_.repeat<&RescueRuns::TrailSpawn>(roundState().TrailSpawnDelay, 0.5);  // nothing to make now; keep trying
        return;
    }

    // The trail in use goes on the template, so every later run shows it.
    if (GameObject* path = runPicture(*model); path && path->sprite) {
        std::string& own = ownPicture(*templateName, path->sprite->picture);
        // No trail in use (a player who owns trails and chose the default one
        // finds "DefaultTrail" rewritten to 0 by the title screen): the default
        // trail, not whatever trail the template was last drawn with.
        std::string chosen = host_.DefaultTrail;
        if (store::getInt(keys::DefaultTrail) != 0)
            chosen = host_.DefaultTrail;
        else if (store::getInt(keys::BronzeUse) == 1)
            chosen = host_.BronzeTrail;
        else if (store::getInt(keys::SilverUse) == 1)
            chosen = host_.SilverTrail;
        else if (store::getInt(keys::GoldTrailUse) == 1)
            chosen = host_.GoldTrail;
        else if (store::getInt(keys::RainbowUse) == 1)
            chosen = host_.RainbowTrail;
        path->sprite->picture = chosen.empty() ? own : chosen;
    }

    GameObject* run = w.instantiate(*model);
    run->localPosition = {0.16f, host_.traily, 0};
    host_.Trail = ObjectRef{"", run->id()};
    GameObject* picture = runPicture(*run);
    host_.rend = ObjectRef{"", picture ? picture->id() : 0};

    host_.schedule<&RescueRuns::TumboSpawn>(roundState().Tumbowarning);
    host_.repeat<&RescueRuns::TrailSpawn>(roundState().TrailSpawnDelay, 0.5);

    // Aim the run: low runs climb less steeply.
    bool low = host_.traily < -1;
    if (host_.trailspawn == 0) {
        run->localRotation += static_cast<float>(low ? w.random().range(1, 20) : w.random().range(0, 34));
    } else {
        run->localRotation += static_cast<float>(low ? w.random().range(-199, -179) : w.random().range(-179, -146));
        // Turned almost half round, the ship would fly upside down: turn it over about its
        // horizontal axis, which in the plane mirrors it top to bottom.
        if (GameObject* ship = run->child(0)) {
            host_.TumboAstronautflip = ObjectRef{"", ship->id()};
            ship->localPosition = roundState().Spaceship == 3 ? FlippedGoldShip : FlippedShip;
            ship->localScale.y = -ship->localScale.y;
        }
    }
    keepWarningUpright(*run, host_.trailspawn == 1);
    host_.trailCollider = host_.Trail;
}

void RescueRuns::TumboSpawn() {
    GameObject* run = runOnScreen(roundState().Spaceship);
    if (!run) return;
    host_.Trail = ObjectRef{"", run->id()};
    GameObject* ship = run->child(0);
    GameObject* mark = run->child(1);
    host_.TumboAstronaut = ObjectRef{"", ship ? ship->id() : 0};
    host_.EndMark = ObjectRef{"", mark ? mark->id() : 0};
    // The ship sets off: its blinking warning sign has done its job.
    if (GameObject* warning = ship ? ship->findInTree(obj::RunWarning) : nullptr) {
        if (auto* blink = warning->get<Animator>()) blink->stop();
        warning->hide();
    }
}

void RescueRuns::TrailHarder() {
    roundState().trailflag = store::getInt(keys::TrailFlag);
    host_.repeat<&Appear::RandomAppear>(0, 0.2);
}

void RescueRuns::TrailSpeed() {
    for (Appear::MissionSlot& s : Appear::missionSlots())
        if (isRescueMission(s.code)) s.goal = store::getInt(s.goalKey);
}

void RescueRuns::TrailFlag() {
    store::setInt(keys::TrailFlag, 0);
    roundState().trailPlanetCollisionFlag = 0;
}

void RescueRuns::DestroyTrail() { world().destroy(runOnScreen(roundState().Spaceship)); }

void registerRescueRunOps(TypeBuilder<Appear>& t) {
    t.op<&RescueRuns::TrailSpawn>("TrailSpawn")
        .op<&RescueRuns::TumboSpawn>("TumboSpawn")
        .op<&RescueRuns::TrailHarder>("TrailHarder")
        .op<&RescueRuns::TrailSpeed>("TrailSpeed")
        .op<&RescueRuns::TrailFlag>("TrailFlag")
        .op<&RescueRuns::DestroyTrail>("DestroyTrail");
}
