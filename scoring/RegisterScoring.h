#pragma once
// Registers the components of the scoring folder.
void registerScoringComponents();
