#pragma once
// Measures the game screen's shape when the scene starts and lays the scene
// out for tall screens (common/ScreenShape.h). The other game-scene
// components read the stored ratio.
#include "common/ScreenShape.h"
#include "platform/Component.h"
#include "platform/World.h"

class ScreenSizeGame : public ComponentOf<ScreenSizeGame> {
public:
    // Shared by every ScreenSizeGame of the world, held by the world (World::state).
    struct Shared {
        float aspect = 0;
        template <class Name>
        static void scriptNames(Name name) {
            name("ScreenSizeGame.aspect", &Shared::aspect);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }
    static bool isTall() { return screen::isTall(shared().aspect); }
    void onSceneStart() override;
};
