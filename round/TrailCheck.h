#pragma once
// Marks the trails on the items page when the page is made: a use button for
// each unlocked trail, the check button on the bronze or silver trail in use,
// and saved "DefaultTrail" set while no trail is unlocked. Buttons that are
// not on the page are skipped.
#include "platform/Component.h"

class TrailCheck : public ComponentOf<TrailCheck> {
public:
    void onCreated() override;
};

// The marking itself; the items shop's scene start runs it for the trails page too.
void markTrailChoice();
