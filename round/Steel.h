#pragma once
// The steel planet of an asteroid storm: the player drags it around to smash
// asteroids, and must keep it away from the rescue ships.
#include "platform/Component.h"
#include "platform/World.h"

class Appear;

class Steel : public ComponentOf<Steel> {
public:
    TemplateRef deathParticle;       // burst where an asteroid is smashed
    TemplateRef deathParticleTumbo;  // burst where a rescue ship is lost
    Vec3 offset;                     // from the pointer to the planet while it is dragged
    Appear* appear = nullptr;        // the Appear copy on the same object
    float Heart = 0;                 // lives after the latest loss

    // Shared by every Steel of the world, held by the world (World::state).
    struct Shared {
        int trailflag = 0;  // cleared when the planet costs a ship
        template <class Name>
        static void scriptNames(Name name) {
            name("Steel.trailflag", &Shared::trailflag);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }

    void onCreated() override;
    void onPress() override;
    void onDrag() override;
    void onContact(GameObject& other) override;

private:
    void smash(GameObject& asteroid);
    void hitShip(GameObject& ship);
};
