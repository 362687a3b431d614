#pragma once
// Shows the picture of the current environment on the game scene's background:
// the sprite follows the round's Environment (roundState()), changed only when the environment does.
#include <string>

#include "common/DataNames.h"
#include "platform/Component.h"

class EnvironmentBackground : public ComponentOf<EnvironmentBackground> {
public:
    // the background pictures of environments 1, 2 and 3
    std::string Environment1 = pic::Background1, Environment2 = pic::Background2, Environment3 = pic::Background3;

    void update() override;

    // The picture for an environment; values outside 1 to 3 (0 before the first
    // round starts) show the nearest one.
    const std::string& pictureFor(int environment) const;

private:
    int shown_ = -1;  // the environment whose picture is on the sprite
};
