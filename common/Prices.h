#pragma once
// What everything the player can buy costs, in TumboCoins: the one place a
// price is written. What a purchase charges, which controls are dimmed while
// the balance cannot pay, and every price label the player reads come from
// here; the data files name the goods (components Affordable and PriceLabel).
#include <string_view>

namespace prices {

struct Price {
    std::string_view goods;  // the name the data files use
    int coins;
};

// Power-ups, one unit.
inline constexpr Price Bomb{"Bomb", 100};
inline constexpr Price Slow{"Slow", 125};
inline constexpr Price Repel{"Repel", 150};
inline constexpr Price Skip{"Skip", 350};
// Ship upgrades; the gold ship is free.
inline constexpr Price ShieldShip{"ShieldShip", 8000};
inline constexpr Price ExplodeShip{"ExplodeShip", 11500};
// Trails.
inline constexpr Price BronzeTrail{"BronzeTrail", 1000};
inline constexpr Price SilverTrail{"SilverTrail", 2000};
inline constexpr Price GoldTrail{"GoldTrail", 3000};
inline constexpr Price RainbowTrail{"RainbowTrail", 5000};
// Skins of the default ship.
inline constexpr Price Flames{"Flames", 200};
inline constexpr Price Surf{"Surf", 1500};
inline constexpr Price Retro{"Retro", 2200};
inline constexpr Price Camo{"Camo", 4500};
inline constexpr Price Star{"Star", 9500};
inline constexpr Price Gamer{"Gamer", 15000};
// In a round: the continue offer's life and the combo buy-back.
inline constexpr Price ExtraLife{"ExtraLife", 500};
inline constexpr Price ComboBuyBack{"ComboBuyBack", 150};

inline constexpr const Price* All[] = {
    &Bomb,         &Slow,   &Repel, &Skip,  &ShieldShip, &ExplodeShip, &BronzeTrail, &SilverTrail, &GoldTrail,
    &RainbowTrail, &Flames, &Surf,  &Retro, &Camo,       &Star,        &Gamer,       &ExtraLife,   &ComboBuyBack};

// The price of the named goods; null for a name the list does not have.
constexpr const Price* find(std::string_view goods) {
    for (const Price* p : All)
        if (p->goods == goods) return p;
    return nullptr;
}

}  // namespace prices
