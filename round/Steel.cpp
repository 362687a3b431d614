#include "round/Steel.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"
#include "round/RoundEnd.h"

namespace {
// The pointer in the world at the depth of `o`, so a drag keeps the planet's depth.
Vec3 pointerAtDepthOf(const GameObject& o) { return world().pointerWorld(o.position().z - World::CameraZ); }

// The run a ship belongs to: its nearest ancestor tagged "Trail", else the first run on screen.
GameObject* runOf(GameObject& ship) {
    for (GameObject* o = ship.parent(); o; o = o->parent())
        if (o->tag == "Trail") return o;
    return world().findWithTag("Trail");
}
}  // namespace

void Steel::onCreated() { appear = object().get<Appear>(); }

void Steel::onPress() {
    offset = object().position() - pointerAtDepthOf(object());
    // The first touch ends the freeze that holds the storm's opening.
    if (scene::exists(tmpl::AstroidTut.clone())) {
        scene::destroy(tmpl::AstroidTut.clone());
        world().setTimeScale(1);
    }
    if (scene::exists(tmpl::AstroidArrow.clone())) scene::destroy(tmpl::AstroidArrow.clone());
}

void Steel::onDrag() {
    World& w = world();
    object().setPosition(pointerAtDepthOf(object()) + offset);
    w.setTimeScale(roundState().SlowTimeActive == 1 ? 0.7f : 1.0f);
}

void Steel::onContact(GameObject& other) {
    if (other.tag == "Astroid")
        smash(other);
    else if (other.tag == "Tumbo" && other.name != obj::FadeMark)
        hitShip(other);
}

// An asteroid smashed counts like a broken planet: sound, storm count, score and a combo step.
void Steel::smash(GameObject& asteroid) {
    World& w = world();
    if (!deathParticle.name.empty()) w.instantiate(deathParticle.name, asteroid.position(), asteroid.rotation());
    w.destroy(&asteroid);
    if (!appear) return;
    for (const OperationName* op : {&operation<&Appear::TapSound>(), &operation<&Appear::AstroidTap>(),
                                    &operation<&Appear::AddScore>(), &operation<&Appear::ComboPlanetTap>()})
        appear->schedule(*op, 0);
}

// The planet must not touch a rescue ship: the ship is lost with half a life.
void Steel::hitShip(GameObject& ship) {
    World& w = world();
    store::setInt(keys::TrailFlag, 0);
    if (appear) appear->schedule<&Appear::backgroundTouch>(0);
    Heart = store::getReal(keys::Heart) - 0.5f;
    store::setReal(keys::Heart, Heart);
    if (Heart == 5) scene::hide(obj::Heart2);
    if (Heart <= 4) {
        scene::hide(obj::Heart1);
        if (appear) appear->schedule<&RoundEnd::GameOver>(0);
        scene::destroy(tmpl::SteelPlanet.clone());
    }
    shared().trailflag = 0;
    w.destroy(runOf(ship));
    w.destroy(&ship);
    if (!deathParticleTumbo.name.empty()) w.instantiate(deathParticleTumbo.name, object().position(), 0.0f);
}
