#pragma once
// Measures the title screen's shape when the title scene starts and fits the
// title page and the fixed parts of the other pages to a tall screen. The
// pages that move on and off the screen take their tall places from the title
// menu when they are opened.
#include "common/ScreenShape.h"
#include "platform/ClassWide.h"
#include "platform/Component.h"

class ScreenSizeTitle : public ComponentOf<ScreenSizeTitle> {
public:
    // Height ÷ width measured at the last start of the title scene; 0 before the first.
    static inline ClassWide<float> aspect{"ScreenSizeTitle.aspect", 0};
    static bool isTall() { return screen::isTall(aspect); }
    static bool isMoreThanTall() { return screen::isMoreThanTall(aspect); }
    void onSceneStart() override;
};
