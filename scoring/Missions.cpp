#include "round/Appear.h"

void registerMissionOps(TypeBuilder<Appear>& t) { (void)t; }
