#include "round/StartPlanets.h"

#include "round/Appear.h"

// A screen or menu that stopped play in the meantime has taken the stop over;
// it is then theirs to release.
void StartPlanets::GoPlanets() {
    if (roundState().StopPlanetsByLoss != 1) return;
    roundState().StopPlanets = 0;
    roundState().StopPlanetsByLoss = 0;
}
