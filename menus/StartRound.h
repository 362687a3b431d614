#pragma once
// The title scene's start control: loads the game scene, which starts a round.
#include "platform/Component.h"

class StartRound : public ComponentOf<StartRound> {
public:
    void onSceneStart() override;
    void Startgame();
};
