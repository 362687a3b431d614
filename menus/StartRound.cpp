#include "menus/StartRound.h"

#include "platform/World.h"

void StartRound::onSceneStart() { world().setTargetFrameRate(60); }

void StartRound::Startgame() {
    // A round always starts at full speed, whatever the last scene left behind.
    world().setTimeScale(1);
    world().loadScene(1);
}
