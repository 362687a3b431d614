#pragma once
// Prices before buying, and controls dimmed while the balance cannot pay.
#include <string>

#include "platform/Component.h"

// The alpha of a control the balance cannot pay for, as the power-up menu dims its buttons.
inline constexpr int DimmedAlpha = 75;

// A price label of the power-up menu: shown while its power-up's buy badge is
// shown (the stock is 0), and as bright or dim as that badge.
class PriceTag : public ComponentOf<PriceTag> {
public:
    std::string badge;  // the buy badge it follows, a sibling by name
    Vec3 shownScale{1, 1, 1};
    void update() override;
};

// A control that buys something for `price` TumboCoins: dimmed, with its
// pictures and texts, while the saved balance is below the price. Its press
// is not changed.
class Affordable : public ComponentOf<Affordable> {
public:
    int price = 0;
    void onCreated() override;
    void update() override;
};
