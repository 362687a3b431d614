#pragma once
// The game-over screen's best score and the gold ship's bonus: saves a new
// best score and announces it, and doubles the round's coins on screen when
// the gold ship is owned. Its object also carries an Appear copy.
#include "platform/Component.h"

class HighScoreAnim : public ComponentOf<HighScoreAnim> {
public:
    int Score = 0;      // the round's score, taken when the screen is made
    ObjectRef BestTxt;  // the "Best: N" line, if the screen has one

    void onCreated() override;
    void GoldTrailExplode();
};
