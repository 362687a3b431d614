#include "round/Appear.h"

void registerComboOps(TypeBuilder<Appear>& t) { (void)t; }
