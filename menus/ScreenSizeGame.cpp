#include "menus/ScreenSizeGame.h"

#include "platform/World.h"

void ScreenSizeGame::onSceneStart() {
    World& w = world();
    aspect = static_cast<float>(w.screenHeight()) / static_cast<float>(w.screenWidth());
}
