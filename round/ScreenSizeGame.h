#pragma once
// Measures the game screen's shape when the scene starts and lays the scene
// out for tall screens (common/ScreenShape.h). The other game-scene
// components read the stored ratio.
#include "common/ScreenShape.h"
#include "platform/ClassWide.h"
#include "platform/Component.h"

class ScreenSizeGame : public ComponentOf<ScreenSizeGame> {
public:
    static inline ClassWide<float> aspect{"ScreenSizeGame.aspect", 0};
    static bool isTall() { return screen::isTall(aspect); }
    void onSceneStart() override;
};
