#pragma once
// Stands in for the items shop's part of the title scene's start until that
// shop exists: creates the title page's flying ship of the equipped ship, once
// per visit to the title screen.
#include "platform/Component.h"

class FlyingShipStandIn : public ComponentOf<FlyingShipStandIn> {
public:
    void onSceneStart() override;
};
