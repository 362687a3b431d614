// Rescue runs: the run spawner, the ship's start, the steps that follow an
// arrival, and the trail picture a run is drawn with.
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

const TemplateName* Appear::runTemplateName(int ship) {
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

GameObject* Appear::runOnScreen(int ship) {
    const TemplateName* run = runTemplateName(ship);
    return run ? world().find(run->clone()) : nullptr;
}

GameObject* Appear::runPicture(GameObject& run) { return run.childNamed(obj::TrailPath); }

void Appear::TrailSpawn() {
    World& w = world();
    if (!runTemplateName(roundState().Spaceship) || runOnScreen(roundState().Spaceship)) return;
    if (roundState().HeatCheck != 1 || roundState().StopPlanets != 0 || roundState().StopLerp != 0) return;

    store::setInt(keys::TrailFlag, 1);
    trailspawn = w.random().range(0, 2);
    roundState().TumboCount += 1;
    traily = roundState().AstroidActive == 1 ? w.random().range(-2.78f, 1.0f) : w.random().range(-3.78f, 2.0f);

    cancel<&Appear::TrailSpawn>();
    cancel<&Appear::RandomAppear>();
    repeat<&Appear::RandomAppear>(0, spawnPeriod());

    roundState().Spaceship = store::getInt(keys::SpaceShipEquipped, 0);
    const TemplateName* templateName = runTemplateName(roundState().Spaceship);
    GameObject* model = templateName ? w.templateForEdit(*templateName) : nullptr;
    if (!model) {
        repeat<&Appear::TrailSpawn>(roundState().TrailSpawnDelay, 0.5);  // nothing to make now; keep trying
        return;
    }

    // The trail in use goes on the template, so every later run shows it.
    if (GameObject* path = runPicture(*model); path && path->sprite) {
        std::string& own = ownPicture(*templateName, path->sprite->picture);
        // No trail in use (a player who owns trails and chose the default one
        // finds "DefaultTrail" rewritten to 0 by the title screen): the default
        // trail, not whatever trail the template was last drawn with.
        std::string chosen = DefaultTrail;
        if (store::getInt(keys::DefaultTrail) != 0)
            chosen = DefaultTrail;
        else if (store::getInt(keys::BronzeUse) == 1)
            chosen = BronzeTrail;
        else if (store::getInt(keys::SilverUse) == 1)
            chosen = SilverTrail;
        else if (store::getInt(keys::GoldTrailUse) == 1)
            chosen = GoldTrail;
        else if (store::getInt(keys::RainbowUse) == 1)
            chosen = RainbowTrail;
        path->sprite->picture = chosen.empty() ? own : chosen;
    }

    GameObject* run = w.instantiate(*model);
    run->localPosition = {0.16f, traily, 0};
    Trail = ObjectRef{"", run->id()};
    GameObject* picture = runPicture(*run);
    rend = ObjectRef{"", picture ? picture->id() : 0};

    schedule<&Appear::TumboSpawn>(roundState().Tumbowarning);
    repeat<&Appear::TrailSpawn>(roundState().TrailSpawnDelay, 0.5);

    // Aim the run: low runs climb less steeply.
    bool low = traily < -1;
    if (trailspawn == 0) {
        run->localRotation += static_cast<float>(low ? w.random().range(1, 20) : w.random().range(0, 34));
    } else {
        run->localRotation += static_cast<float>(low ? w.random().range(-199, -179) : w.random().range(-179, -146));
        // Turned almost half round, the ship would fly upside down: turn it over about its
        // horizontal axis, which in the plane mirrors it top to bottom.
        if (GameObject* ship = run->child(0)) {
            TumboAstronautflip = ObjectRef{"", ship->id()};
            ship->localPosition = roundState().Spaceship == 3 ? FlippedGoldShip : FlippedShip;
            ship->localScale.y = -ship->localScale.y;
        }
    }
    keepWarningUpright(*run, trailspawn == 1);
    trailCollider = Trail;
}

void Appear::TumboSpawn() {
    GameObject* run = runOnScreen(roundState().Spaceship);
    if (!run) return;
    Trail = ObjectRef{"", run->id()};
    GameObject* ship = run->child(0);
    GameObject* mark = run->child(1);
    TumboAstronaut = ObjectRef{"", ship ? ship->id() : 0};
    EndMark = ObjectRef{"", mark ? mark->id() : 0};
    // The ship sets off: its blinking warning sign has done its job.
    if (GameObject* warning = ship ? ship->findInTree(obj::RunWarning) : nullptr) {
        if (auto* blink = warning->get<Animator>()) blink->stop();
        warning->hide();
    }
}

void Appear::TrailHarder() {
    roundState().trailflag = store::getInt(keys::TrailFlag);
    repeat<&Appear::RandomAppear>(0, 0.2);
}

void Appear::TrailSpeed() {
    for (MissionSlot& s : missionSlots())
        if (isRescueMission(s.code)) s.goal = store::getInt(s.goalKey);
}

void Appear::TrailFlag() {
    store::setInt(keys::TrailFlag, 0);
    roundState().trailPlanetCollisionFlag = 0;
}

void Appear::DestroyTrail() { world().destroy(runOnScreen(roundState().Spaceship)); }

void registerRescueRunOps(TypeBuilder<Appear>& t) {
    t.op<&Appear::TrailSpawn>("TrailSpawn")
        .op<&Appear::TumboSpawn>("TumboSpawn")
        .op<&Appear::TrailHarder>("TrailHarder")
        .op<&Appear::TrailSpeed>("TrailSpeed")
        .op<&Appear::TrailFlag>("TrailFlag")
        .op<&Appear::DestroyTrail>("DestroyTrail");
}
