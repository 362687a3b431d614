#pragma once
// The game-over screen's score label: the round's score, written once when it is made.
#include <string>

#include "common/SceneHelpers.h"
#include "round/Appear.h"

class GameOverScore : public ComponentOf<GameOverScore> {
public:
    ObjectRef GameOverScoretxt;  // the label; its own object when not set

    void onCreated() override {
        GameObject* label = GameOverScoretxt ? GameOverScoretxt.get() : &object();
        scene::setText(label, std::to_string(roundState().Score));
    }
};
