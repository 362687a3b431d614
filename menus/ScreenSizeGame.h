#pragma once
// Measures the game screen's shape when the scene starts: aspect is height ÷
// width, and a screen is tall at 1.9 or more.
#include "platform/Component.h"

class ScreenSizeGame : public ComponentOf<ScreenSizeGame> {
public:
    static inline float aspect = 0;
    void onSceneStart() override;
    static void resetProgramStart() { aspect = 0; }
};
