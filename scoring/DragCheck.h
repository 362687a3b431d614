#pragma once
// Breaks a drag-block half like an ordinary planet once it has lost its DragNew
// (a pair that met while the break was already counted): every 0.2 s from its
// creation it looks, and schedules TapPurple on the half's Appear.
#include "platform/Component.h"

class DragCheck : public ComponentOf<DragCheck> {
public:
    void onCreated() override;
    void onRemoved() override;
    void Checker();
};
