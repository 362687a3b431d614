#include "scoring/ExplodeTouch.h"

#include <map>

#include "platform/World.h"
#include "round/Appear.h"
#include "round/SceneHelpers.h"

const char* ExplodeTouch::missionCountFor(const std::string& instanceName) {
    // BigPlanet2 counts toward no mission when a blast breaks it.
    static const std::map<std::string, const char*> ops = {
        {"PurplePlanet(Clone)", "redPlanetOneTap"},   {"RedPlanet2(Clone)", "redPlanetTwoTap"},
        {"RedPlanet3(Clone)", "redPlanetThreeTap"},   {"RedPlanet4(Clone)", "redPlanetFourTap"},
        {"RedPlanet5(Clone)", "redPlanetFiveTap"},    {"BigPlanet1(Clone)", "BigPlanetOneTap"},
        {"BigPlanet3(Clone)", "BigPlanetThreeTap"},   {"BigPlanet4(Clone)", "BigPlanetFourTap"},
        {"BigPlanet5(Clone)", "BigPlanetFiveTap"},    {"LifePlanet2(Clone)", "LifePlanetTwoTap"},
        {"LifePlanet3(Clone)", "LifePlanetThreeTap"}, {"LifePlanet5(Clone)", "LifePlanetFiveTap"},
        {"LifePlanet6(Clone)", "LifePlanetSixTap"}};
    auto it = ops.find(instanceName);
    return it == ops.end() ? nullptr : it->second;
}

void ExplodeTouch::onContact(GameObject& other) {
    const bool planet = other.tag == "Planet";
    // Only the rare blast breaks drag-block halves.
    const bool dragHalf = other.tag == "Player" && object().name == "RareExplode(Clone)";
    if (!planet && !dragHalf) return;

    World& w = world();
    appear = object().get<Appear>();
    hmm = other.position();
    awe = other.rotation();
    w.instantiate("PurpleDeathParticle", hmm, awe);
    if (GameObject* label = w.instantiate(ComboText.name, hmm, awe)) {
        textectile = ObjectRef{"", label->id()};
        scene::setText(label, "+" + std::to_string(Appear::multiplyer));
    }
    auto followUp = [this](const char* op) {
        if (appear) appear->schedule(op, 0);
    };
    followUp("ExplodeTouch");
    followUp("AddScore");
    w.destroy(&other);
    if (dragHalf) {
        followUp("DragTap");
        return;
    }

    const std::string& name = other.name;
    // A gold planet pays twice: once before and once after its mission count.
    auto payGold = [&] {
        if (name != "GoldPlanet(Clone)") return;
        w.instantiate("CoinAnims1", hmm, awe);
        followUp("GoldExplode");
    };
    payGold();
    if (const char* op = missionCountFor(name)) followUp(op);
    payGold();
    if (name == "ComboPlanet(Clone)") {
        w.instantiate("ComboLerp", hmm, awe);
        followUp("ComboExplode");
    }
}

// The follow-up of one break, on the blast's own Appear.
void Appear::ExplodeTouch() {
    PlanetCountDown();
    playSound(Thump);
    if (multiplyer >= 20) world().instantiate("Twenty");
    PlanetBreakSound();
    MarkFinishedMissions();
}
