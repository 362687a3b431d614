#pragma once
// Measures the game screen's shape when the scene starts and lays the scene
// out for tall screens: aspect is height ÷ width, and a screen is tall at 1.9
// or more. The other game-scene components read the stored ratio.
#include "platform/ClassWide.h"
#include "platform/Component.h"

class ScreenSizeGame : public ComponentOf<ScreenSizeGame> {
public:
    static inline ClassWide<float> aspect{"ScreenSizeGame.aspect", 0};
    // The stored ratio against 1.9 in single precision, as the ratio is computed,
    // so 2052 / 1080 is tall. Every game-scene reader asks this.
    static bool isTall() { return aspect >= 1.9f; }
    void onSceneStart() override;
};
