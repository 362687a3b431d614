#pragma once
// The game-over screen's coins label: the coins of the round, written once when it is made.
#include <string>

#include "common/SceneHelpers.h"
#include "round/Appear.h"

class GameOverCoins : public ComponentOf<GameOverCoins> {
public:
    ObjectRef GameOverCoinstxt;  // the label; its own object when not set

    void onCreated() override {
        GameObject* label = GameOverCoinstxt ? GameOverCoinstxt.get() : &object();
        scene::setText(label, std::to_string(roundState().ThisRoundCoins) + "  Coins");
    }
};
