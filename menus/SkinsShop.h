#pragma once
// The skins shop. For now it carries the close operation of the
// not-enough-gold prompt, which every title-screen shop shows when the coins
// do not cover a price; the skin operations come with the skins page.
#include "platform/Component.h"

class SkinsShop : public ComponentOf<SkinsShop> {
public:
    void GoldPromptClose();  // hides "GoldPrompt" and its cover
};
