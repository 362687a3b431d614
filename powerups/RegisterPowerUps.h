#pragma once
// Registers the components of the power-ups folder.
void registerPowerUpComponents();
