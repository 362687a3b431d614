#pragma once
// Prices before buying, and controls dimmed while the balance cannot pay,
// both from the price list (common/Prices.h) by the goods' name.
#include <nlohmann/json_fwd.hpp>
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

// Reads a goods name of the price list into its price; "" or what is wrong.
std::string setPrice(int& price, const nlohmann::json& goods);

// A control that buys the named goods: dimmed, with its pictures and texts,
// while the saved balance is below their price. Its press is not changed.
class Affordable : public ComponentOf<Affordable> {
public:
    int price = 0;  // of the goods named in the data
    void onCreated() override;
    void update() override;
};

// A label that shows the named goods' price, after the text `before` ("Buy ",
// "- "), written as the object is created.
class PriceLabel : public ComponentOf<PriceLabel> {
public:
    int price = 0;  // of the goods named in the data
    std::string before;
    void onCreated() override;
};
