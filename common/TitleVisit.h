#pragma once
// What the title page's shops keep from one scene to the next; the round
// touches it as it leaves the game scene.
#include "platform/World.h"

struct TitleVisit {
    // Held by the world (World::state).
    struct Shared {
        // 1 once this visit to the title screen has its flying ship.
        int onlyonce = 0;
        // Saved real "TimePassed" as the scene start found it; the round writes it
        // back when it changes scenes.
        float Timepassed = 0;
        template <class Name>
        static void scriptNames(Name name) {
            name("ItemsShop.onlyonce", &Shared::onlyonce);
            name("ItemsShop.Timepassed", &Shared::Timepassed);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }
};
