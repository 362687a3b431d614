#pragma once
// The rewarded-video offers: a video buys an extra life on the continue offer
// and doubles the round's coins on the game-over screen.
// The operations are the round controller's, registered on Appear under these
// names: each call works through the Appear component it was made on.
#include "round/Appear.h"

class VideoOffers {
public:
    explicit VideoOffers(Appear& host) : host_(host) {}

    void PlayRewardedVideo();
    void InitilizeAdvertisement();
    void ExtraLifePressAds();
    void DoubleCoinsAdPress();

private:
    Appear& host_;
};
