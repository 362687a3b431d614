#pragma once
// The round's end: the board clear, the continue offer, the extra life for
// coins and the game-over screen.
// The operations are the round controller's, registered on Appear under these
// names: each call works through the Appear component it was made on.
#include "round/Appear.h"

class RoundEnd {
public:
    explicit RoundEnd(Appear& host) : host_(host) {}

    void PlanetDestroy();
    void GameOver();
    void DisableButtons();
    void EndTimerDone();
    void ExtraLifePress();
    void grantExtraLife();  // the extra life both continue buttons buy

private:
    Appear& host_;
};
