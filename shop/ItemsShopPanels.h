#pragma once
// Opens and closes the items page's power-up buy panels, and shows the page's
// coin counter and stock labels when its scene starts. It stands in for the
// openers of the full items shop until that screen exists.
#include "platform/Component.h"

class ItemsShopPanels : public ComponentOf<ItemsShopPanels> {
public:
    void onSceneStart() override;
    void FirstBombBuy();
    void FirstSlowBuy();
    void FirstRepelBuy();
    void FirstSkipBuy();
    void XPress();           // closes whichever panel is open
    void GoldPromptClose();  // closes the not-enough-gold prompt
};
