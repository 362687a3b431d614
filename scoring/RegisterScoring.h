#pragma once
// Registers the components of the scoring folder, and its operations of the
// round controller.
#include "platform/Component.h"

class Appear;

void registerScoringComponents(TypeBuilder<Appear>& appear);
