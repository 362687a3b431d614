#pragma once
// Measures the game screen's shape when the scene starts and lays the scene
// out for tall screens: aspect is height ÷ width, and a screen is tall at 1.9
// or more. The other game-scene components read the stored ratio.
#include "platform/Component.h"

class ScreenSizeGame : public ComponentOf<ScreenSizeGame> {
public:
    static inline float aspect = 0;
    // Compared in single precision, as the ratio is computed.
    static bool isTall(float ratio) { return ratio >= 1.9f; }
    void onSceneStart() override;
    static void resetProgramStart() { aspect = 0; }
};
