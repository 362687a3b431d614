#pragma once
// The title scene's coin counter: shows the saved "TumboCoins" when the scene
// starts, and keeps the number and its coin centred together as it grows.
#include <cstddef>

#include "platform/Component.h"

class Title : public ComponentOf<Title> {
public:
    ObjectRef TumboCoinsTxt;
    ObjectRef CoinIcon;  // the coin drawn left of the number
    void onSceneStart() override;
    void update() override;

private:
    size_t centredLength_ = 0;  // the length of the text the pair was last centred for
};
