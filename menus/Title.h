#pragma once
// The title scene's coin counter: shows the saved "TumboCoins" when the scene starts.
#include "platform/Component.h"

class Title : public ComponentOf<Title> {
public:
    ObjectRef TumboCoinsTxt;
    void onSceneStart() override;
};
