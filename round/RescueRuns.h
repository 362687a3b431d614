#pragma once
// Rescue runs: the run spawner, the ship's start, the steps that follow an
// arrival, and the trail picture a run is drawn with. The operations are the
// round controller's ("TrailSpawn" and the rest, registered on Appear): each
// call works through the Appear component it was made on.
#include "common/DataNames.h"
#include "round/Appear.h"

class RescueRuns {
public:
    explicit RescueRuns(Appear& host) : host_(host) {}

    void TrailSpawn();
    void TumboSpawn();
    void TrailHarder();
    void TrailSpeed();
    void TrailFlag();
    void DestroyTrail();

    // The run template of an equipped ship ("Trail", "TrailShield", ...); null outside 0 to 3.
    static const TemplateName* runTemplateName(int ship);
    // The run instance of an equipped ship on screen, or null.
    static GameObject* runOnScreen(int ship);
    // The part of a run that draws its path picture and plays its "fade" clip.
    static GameObject* runPicture(GameObject& run);

private:
    Appear& host_;
};
