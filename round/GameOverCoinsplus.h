#pragma once
// The double-coins offer's label: what the video would add.
#include "common/SceneHelpers.h"
#include "round/Appear.h"
#include "round/DoubleCoinsPayment.h"

class GameOverCoinsplus : public ComponentOf<GameOverCoinsplus> {
public:
    ObjectRef GameOverCoinstxt;  // the label; its own object when not set

    void onCreated() override {
        GameObject* label = GameOverCoinstxt ? GameOverCoinstxt.get() : &object();
        scene::setText(label, doubleCoinsOfferText(roundState().ThisRoundCoins));
    }
};
