#pragma once
// The row of power-up icons on the mission-complete screen: shown while that
// screen is up, hidden otherwise. Pressing one runs its use operation, which
// there offers the power-up's buy button.
#include "platform/Component.h"

class MissionPowerIcons : public ComponentOf<MissionPowerIcons> {
public:
    Vec3 shownScale{1, 1, 1};  // the row's scale while the mission-complete screen shows

    void update() override;
};
