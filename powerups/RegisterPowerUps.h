#pragma once
// Registers the components of the power-ups folder, and its operations of the
// round controller.
#include "platform/Component.h"

class Appear;

void registerPowerUpComponents(TypeBuilder<Appear>& appear);
