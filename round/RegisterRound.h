#pragma once
// Registers the components of the round folder.
void registerRoundComponents();
