#include "scoring/ExplodeTouch.h"

#include <map>

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "platform/World.h"
#include "round/Appear.h"

const OperationName* ExplodeTouch::missionCountFor(const std::string& instanceName) {
    // BigPlanet2 counts toward no mission when a blast breaks it.
    static const std::map<std::string, const OperationName*> ops = {
        {tmpl::PurplePlanet.clone(), &operation<&Appear::redPlanetOneTap>()},
        {tmpl::RedPlanet2.clone(), &operation<&Appear::redPlanetTwoTap>()},
        {tmpl::RedPlanet3.clone(), &operation<&Appear::redPlanetThreeTap>()},
        {tmpl::RedPlanet4.clone(), &operation<&Appear::redPlanetFourTap>()},
        {tmpl::RedPlanet5.clone(), &operation<&Appear::redPlanetFiveTap>()},
        {tmpl::BigPlanet1.clone(), &operation<&Appear::BigPlanetOneTap>()},
        {tmpl::BigPlanet3.clone(), &operation<&Appear::BigPlanetThreeTap>()},
        {tmpl::BigPlanet4.clone(), &operation<&Appear::BigPlanetFourTap>()},
        {tmpl::BigPlanet5.clone(), &operation<&Appear::BigPlanetFiveTap>()},
        {tmpl::LifePlanet2.clone(), &operation<&Appear::LifePlanetTwoTap>()},
        {tmpl::LifePlanet3.clone(), &operation<&Appear::LifePlanetThreeTap>()},
        {tmpl::LifePlanet5.clone(), &operation<&Appear::LifePlanetFiveTap>()},
        {tmpl::LifePlanet6.clone(), &operation<&Appear::LifePlanetSixTap>()}};
    auto it = ops.find(instanceName);
    return it == ops.end() ? nullptr : it->second;
}

void ExplodeTouch::onContact(GameObject& other) {
    const bool planet = other.tag == "Planet";
    // Only the rare blast breaks drag-block halves.
    const bool dragHalf = other.tag == "Player" && object().name == tmpl::RareExplode.clone();
    if (!planet && !dragHalf) return;

    World& w = world();
    appear = object().get<Appear>();
    shared().hmm = other.position();
    shared().awe = other.rotation();
    w.instantiate(tmpl::PurpleDeathParticle, shared().hmm, shared().awe);
    if (GameObject* label = w.instantiate(ComboText.name, shared().hmm, shared().awe)) {
        shared().textectile = ObjectRef{"", label->id()};
        scene::setText(label, "+" + std::to_string(roundState().multiplyer));
    }
    auto followUp = [this](const OperationName& op) {
        if (appear) appear->schedule(op, 0);
    };
    followUp(operation<&Appear::ExplodeTouch>());
    followUp(operation<&Appear::AddScore>());
    w.destroy(&other);
    if (dragHalf) {
        followUp(operation<&Appear::DragTap>());
        return;
    }

    const std::string& name = other.name;
    // A gold planet pays twice: once before and once after its mission count.
    auto payGold = [&] {
        if (name != tmpl::GoldPlanet.clone()) return;
        w.instantiate(tmpl::CoinAnims1, shared().hmm, shared().awe);
        followUp(operation<&Appear::GoldExplode>());
    };
    payGold();
    if (const OperationName* op = missionCountFor(name)) followUp(*op);
    payGold();
    if (name == tmpl::ComboPlanet.clone()) {
        w.instantiate(tmpl::ComboLerp, shared().hmm, shared().awe);
        followUp(operation<&Appear::ComboExplode>());
    }
}

// The follow-up of one break, on the blast's own Appear.
void Appear::ExplodeTouch() {
    PlanetCountDown();
    playSound(Thump);
    if (roundState().multiplyer >= 20) world().instantiate(tmpl::Twenty);
    PlanetBreakSound();
    MarkFinishedMissions();
}
