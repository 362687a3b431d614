#include "powerups/PowerUI.h"

void registerPowerUps() {
    auto t = ComponentRegistry::instance().add<PowerUI>("PowerUI");
    registerPowerUpUseOps(t);
}
