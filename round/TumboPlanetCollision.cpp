#include "round/TumboPlanetCollision.h"

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "platform/Buzz.h"
#include "round/Appear.h"
#include "round/RoundEnd.h"

void TumboPlanetCollision::onCreated() {
    appear = object().get<Appear>();
    counter = 0;
}

void TumboPlanetCollision::onContact(GameObject& other) {
    ShieldActive = store::getInt(keys::ShieldActive);
    if (other.tag == "Planet")
        planetContact(other);
    else if (other.tag == "Player")
        dragBlockContact(other);
    else if (other.tag == "Astroid")
        asteroidContact(other);
}

void TumboPlanetCollision::planetContact(GameObject& planet) {
    World& w = world();
    if (ShieldActive == 1) {
        // The shield takes the hit and is gone; the run goes on.
        scene::hide(obj::Sheild);
        w.instantiate(tmpl::ShieldParticle, planet.position(), 0.0f);
        store::setReal(keys::PlanetCount, store::getReal(keys::PlanetCount) - 1);
        store::setInt(keys::ShieldActive, 0);
        w.destroy(&planet);
        return;
    }
    store::setInt(keys::TrailFlag, 0);
    if (appear) {
        appear->schedule<&Appear::backgroundTouch>(0);
        appear->repeat<&RoundEnd::PlanetDestroy>(0, 0.001);
    }
    loseLives(1);
    Appear::holdPlanetsForLoss();
    shared().trailflag = 0;
    // The board clear belongs to the ship's copy: it ends when the run goes.
    w.destroy(run(), 0.02);
    burst(deathParticle, object().position());
}

void TumboPlanetCollision::dragBlockContact(GameObject& half) {
    World& w = world();
    if (ShieldActive == 1) {
        // The shield stops one half and holds; the second half on this ship breaks it.
        scene::hide(obj::Sheild);
        burst(shieldParticle, half.position());
        store::setReal(keys::PlanetCount, store::getReal(keys::PlanetCount) - 1);
        counter += 1;
        if (counter == 2) store::setInt(keys::ShieldActive, 0);
        w.destroy(&half);
        return;
    }
    store::setInt(keys::TrailFlag, 0);
    if (appear) {
        appear->repeat<&RoundEnd::PlanetDestroy>(0, 0.001);
        appear->schedule<&Appear::backgroundTouch>(0);
    }
    Appear::holdPlanetsForLoss();
    loseLives(0.5f);
    shared().trailflag = 0;
    Vec3 at = object().position();
    w.destroy(&object());
    w.destroy(run());
    burst(deathParticle, at);
}

void TumboPlanetCollision::asteroidContact(GameObject& asteroid) {
    World& w = world();
    // Asteroids go through the shield.
    store::setInt(keys::TrailFlag, 0);
    if (appear) appear->schedule<&Appear::backgroundTouch>(0);
    if (loseLives(1)) scene::destroy(tmpl::SteelPlanet.clone());
    shared().trailflag = 0;
    Vec3 at = object().position();
    w.destroy(&asteroid);
    w.destroy(&object());
    w.destroy(run());
    burst(deathParticle, at);
}

bool TumboPlanetCollision::loseLives(float loss) {
    Heart = store::getReal(keys::Heart) - loss;
    store::setReal(keys::Heart, Heart);
    // The buzz goes with the sound: the sound switch turns both off.
    if (store::getInt(keys::Sound) != 1) buzz(Buzz::LifeLost);
    if (Heart == 5) scene::hide(obj::Heart2);
    if (Heart > 4) return false;
    scene::hide(obj::Heart1);
    if (appear) appear->schedule<&RoundEnd::GameOver>(0);
    return true;
}

void TumboPlanetCollision::burst(const TemplateRef& effect, Vec3 at) {
    if (!effect.name.empty()) world().instantiate(effect.name, at, 0.0f);
}

// Prefers the ship's own ancestor, so that with several runs on screen the right one is removed;
// the search by tag serves a ship without such a parent.
GameObject* TumboPlanetCollision::run() const {
    for (GameObject* o = object().parent(); o; o = o->parent())
        if (o->tag == "Trail") return o;
    return world().findWithTag("Trail");
}
