#pragma once
// Measures the game screen's shape when the scene starts: aspect is height ÷
// width, and a screen is tall at 1.9 or more.
#include "platform/ClassWide.h"
#include "platform/Component.h"

class ScreenSizeGame : public ComponentOf<ScreenSizeGame> {
public:
    static inline ClassWide<float> aspect{"ScreenSizeGame.aspect", 0};
    void onSceneStart() override;
};
