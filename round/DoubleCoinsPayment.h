#pragma once
// What the game-over screen's double-coins video pays for a round's coins:
// the coins once more, and a round of 50 or fewer 50 on top. The offer shows
// this amount, the payment pays it, and the screen's coin label adds it.
#include <string>

#include "common/Counters.h"

inline int doubleCoinsPayment(int roundCoins) { return roundCoins > 50 ? roundCoins : counters::add(roundCoins, 50); }

inline std::string doubleCoinsOfferText(int roundCoins) {
    return "+ " + std::to_string(doubleCoinsPayment(roundCoins)) + " Coins";
}
