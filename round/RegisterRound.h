#pragma once
// Registers the components of the round folder. Returns the round controller's
// type: the subsystems above add the operations they define to it.
#include "platform/Component.h"

class Appear;

TypeBuilder<Appear> registerRoundComponents();
