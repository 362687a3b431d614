#include "menus/StartPlanets.h"

#include "round/Appear.h"

void StartPlanets::GoPlanets() { Appear::StopPlanets = 0; }
