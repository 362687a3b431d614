#pragma once
// What the title page's shops keep from one scene to the next; the round
// touches it as it leaves the game scene.
#include "platform/ClassWide.h"

struct TitleVisit {
    // 1 once this visit to the title screen has its flying ship.
    static inline ClassWide<int> onlyonce{"ItemsShop.onlyonce", 0};
    // Saved real "TimePassed" as the scene start found it; the round writes it
    // back when it changes scenes.
    static inline ClassWide<float> Timepassed{"ItemsShop.Timepassed", 0};
};
