#pragma once
// Closes the power-up menu a moment after one of its power-ups was pressed:
// the updated stock shows briefly, the menu shrinks away, and the floating
// power button comes back.
#include "platform/Component.h"

class MenuCloser : public ComponentOf<MenuCloser> {
public:
    float seconds = 0.6f;
    void CloseAfterUse();
    void Close();
};
