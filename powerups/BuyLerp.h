#pragma once
// The two movers of the items page's purchase animation: a coin and the item
// bought, each gliding in a straight line to a fixed point at 30 units per
// second of game time and stopping there. Their templates remove them.
#include "platform/Component.h"
#include "platform/World.h"

class BuyCoinLerp : public ComponentOf<BuyCoinLerp> {
public:
    // Shared by every BuyCoinLerp of the world, held by the world (World::state).
    struct Shared {
        Vec3 Cointo{};    // where the coin flies
        Vec3 Coinfrom{};  // kept for data compatibility; nothing reads it
        template <class Name>
        static void scriptNames(Name name) {
            name("BuyCoinLerp.Cointo", &Shared::Cointo);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }
    void onCreated() override;
    void update() override;
};

class BuyItemLerp : public ComponentOf<BuyItemLerp> {
public:
    // Shared by every BuyItemLerp of the world, held by the world (World::state).
    struct Shared {
        Vec3 Cointo{};
        Vec3 Coinfrom{};
        template <class Name>
        static void scriptNames(Name name) {
            name("BuyItemLerp.Cointo", &Shared::Cointo);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }
    void onCreated() override;
    void update() override;
};
