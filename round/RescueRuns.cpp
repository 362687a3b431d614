#include "round/Appear.h"

void registerRescueRunOps(TypeBuilder<Appear>& t) { (void)t; }
