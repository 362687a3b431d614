#pragma once
// The asteroid storm of the third environment: its start, second wave and end
// in the frame update, the asteroid spawners, the freeze that waits for the
// first touch on the steel planet, and the clearing of the storm's asteroids.
// The operations are the round controller's ("AstroidSpawn1" and the rest,
// registered on Appear): each call works through the Appear component it was
// made on.
#include "round/Appear.h"

class AsteroidStorm {
public:
    explicit AsteroidStorm(Appear& host) : host_(host) {}

    void AstroidSpawn1();
    void AstroidSpawn2();
    void AstroidSpawn3();
    void AstroidSpawn4();
    void AstroidSpawn5();
    void AstroidSpawn6();
    void AstroidSpawn7();
    void AstroidPause();    // the freeze two seconds into a storm, until the steel planet is touched
    void AstroidEnd();      // the combo outline's trigger back on after the freeze
    void AstroidDestroy();  // bursts at most one asteroid of each kind

    void stormFrameSteps();  // the storm's start, second wave and end, in the frame update
    void cancelAsteroidStreams();

private:
    Appear& host_;
};
