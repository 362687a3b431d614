#pragma once
// Measures the title screen's shape when the title scene starts and fits the
// title page and the fixed parts of the other pages to a tall screen. The
// pages that move on and off the screen take their tall places from the title
// menu when they are opened.
#include "platform/ClassWide.h"
#include "platform/Component.h"

// A screen is tall at this height ÷ width or more. Both sides are single
// precision, so 1080x2052 (exactly 1.9) is tall.
inline constexpr float TallAspect = 1.9f;

// Height ÷ width of the screen as it is now, in single precision.
float currentScreenAspect();

class ScreenSizeTitle : public ComponentOf<ScreenSizeTitle> {
public:
    // Height ÷ width measured at the last start of the title scene; 0 before the first.
    static inline ClassWide<float> aspect{"ScreenSizeTitle.aspect", 0};
    static bool tall() { return aspect >= TallAspect; }
    void onSceneStart() override;
};
