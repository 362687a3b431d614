#pragma once
// Closes the power-up menu a moment after one of its power-ups was pressed:
// the updated stock shows briefly, the menu shrinks away, and the floating
// power button comes back.
//
// A press that opened a buy panel keeps the menu through the purchase pause
// (its badge and stock label show the purchase); it closes once the panel is
// gone. A use that completed the mission set leaves the button hidden: the
// mission-complete screen's continue brings it back.
#include "platform/Component.h"

class MenuCloser : public ComponentOf<MenuCloser> {
public:
    float seconds = 0.6f;
    void CloseAfterUse();
    void Close();
    void update() override;

private:
    bool pressed_ = false;  // a power-up was pressed; close once no buy panel is open
    int setsAtPress_ = 0;   // completed sets when it was pressed
    void beginClosing();
};
