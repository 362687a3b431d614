#pragma once
// The title page's "Daily" control: shown once the guided round is done; a
// press asks for the day's round. The game host answers the request when the
// game scene loads (it owns the store the daily round plays on).
#include "platform/Component.h"
#include "platform/World.h"

class DailyControl : public ComponentOf<DailyControl> {
public:
    void onSceneStart() override;
    void StartDaily();
    // Whether a press asked for the day's round; the first look clears it.
    static bool takeRequest();

private:
    // Shared by every DailyControl of the world, held by the world (World::state).
    struct Shared {
        int DailyRequested = 0;
        template <class Name>
        static void scriptNames(Name name) {
            name("DailyRequested", &Shared::DailyRequested);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }
};
