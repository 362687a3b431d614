#include "powerups/PowerUI.h"
#include "round/Appear.h"

void registerPowerUpUseOps(TypeBuilder<PowerUI>& t) { (void)t; }
void registerSlowTimeOps(TypeBuilder<Appear>& t) { (void)t; }
