#pragma once
// The double-coins offer's label: what the video would add, at least 50 coins.
#include <string>

#include "round/Appear.h"
#include "round/SceneHelpers.h"

class GameOverCoinsplus : public ComponentOf<GameOverCoinsplus> {
public:
    ObjectRef GameOverCoinstxt;  // the label; its own object when not set

    void onCreated() override {
        GameObject* label = GameOverCoinstxt ? GameOverCoinstxt.get() : &object();
        int coins = Appear::ThisRoundCoins;
        scene::setText(label, coins <= 50 ? "+ 50 Coins" : "+ " + std::to_string(coins) + " Coins");
    }
};
