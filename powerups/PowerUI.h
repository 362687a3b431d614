#pragma once
// The power-up operations: stock, the three ways to buy, and using them. In the
// game scene it sits on the power-up menu ("PowerUI" template), beside a copy
// of the round controller component; on the title scene it serves the items page.
#include "platform/Component.h"

class Appear;

class PowerUI : public ComponentOf<PowerUI> {
public:
    // ==== purchases (powerups/PowerUpPurchases.cpp)
    // ==== end purchases

    // ==== uses (powerups/PowerUpUses.cpp)
    // ==== end uses
};

// Registers PowerUI with its purchase operations (and, through the second
// function, its use operations).
void registerPowerUps();
void registerPowerUpUseOps(TypeBuilder<PowerUI>& t);
