#include "round/Appear.h"

void registerRoundEndOps(TypeBuilder<Appear>& t) { (void)t; }
