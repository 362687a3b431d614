#pragma once
// The arrival in a new environment after the 5th and the 10th mission set,
// and the button-started spawners.
// The operations are the round controller's, registered on Appear under these
// names: each call works through the Appear component it was made on.
#include "round/Appear.h"

class EnvironmentChange {
public:
    explicit EnvironmentChange(Appear& host) : host_(host) {}

    void MasgoofChange();
    void NewEnv();
    void CosmicScreen();
    void ExplorePress();
    void EnableBackground();
    void Startbtnpress();

private:
    Appear& host_;
};
