#pragma once
// Measures the title screen's shape when the title scene starts and fits the
// title page and the fixed parts of the other pages to a tall screen. The
// pages that move on and off the screen take their tall places from the title
// menu when they are opened.
#include "common/ScreenShape.h"
#include "platform/Component.h"
#include "platform/World.h"

class ScreenSizeTitle : public ComponentOf<ScreenSizeTitle> {
public:
    // Height ÷ width measured at the last start of the title scene; 0 before the first.
    // Shared by every ScreenSizeTitle of the world, held by the world (World::state).
    struct Shared {
        float aspect = 0;
        template <class Name>
        static void scriptNames(Name name) {
            name("ScreenSizeTitle.aspect", &Shared::aspect);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }
    static bool isTall() { return screen::isTall(shared().aspect); }
    static bool isMoreThanTall() { return screen::isMoreThanTall(shared().aspect); }
    void onSceneStart() override;
};
