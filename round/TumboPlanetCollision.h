#pragma once
// The rescue ship's contact handler: planets, drag-block halves and asteroids
// that touch the ship cost lives, unless the shield takes the hit.
#include "platform/Component.h"
#include "platform/World.h"

class Appear;

class TumboPlanetCollision : public ComponentOf<TumboPlanetCollision> {
public:
    TemplateRef deathParticle;   // burst where the ship is lost
    TemplateRef shieldParticle;  // burst where the shield stops a drag-block half
    int ShieldActive = 0;        // saved "ShieldActive" as read at the latest contact
    int counter = 0;             // drag-block halves the shield has stopped on this ship
    float Heart = 0;             // lives after the latest loss
    Appear* appear = nullptr;    // the Appear copy on the same object

    // Shared by every TumboPlanetCollision of the world, held by the world (World::state).
    struct Shared {
        int trailflag = 0;  // cleared at every loss
        template <class Name>
        static void scriptNames(Name name) {
            name("TumboPlanetCollision.trailflag", &Shared::trailflag);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }

    void onCreated() override;
    void onContact(GameObject& other) override;

    // Takes `loss` off the saved lives and updates the heart icons; true when the round is lost.
    bool loseLives(float loss);

private:
    void planetContact(GameObject& planet);
    void dragBlockContact(GameObject& half);
    void asteroidContact(GameObject& asteroid);
    void burst(const TemplateRef& effect, Vec3 at);
    GameObject* run() const;  // the run this ship belongs to
};
