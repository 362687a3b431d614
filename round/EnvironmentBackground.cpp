#include "round/EnvironmentBackground.h"

#include "round/Appear.h"

const std::string& EnvironmentBackground::pictureFor(int environment) const {
    if (environment >= 3) return Environment3;
    if (environment == 2) return Environment2;
    return Environment1;
}

void EnvironmentBackground::update() {
    if (roundState().Environment == shown_) return;
    shown_ = roundState().Environment;
    if (object().sprite) object().sprite->picture = pictureFor(shown_);
}
