#include "scoring/DragCheck.h"

#include "platform/World.h"
#include "round/Appear.h"
#include "scoring/DragNew.h"

void DragCheck::onCreated() { repeat<&DragCheck::Checker>(0, 0.2); }

void DragCheck::Checker() {
    const DragNew* drag = object().get<DragNew>();
    if (drag && !drag->removed()) return;
    if (Component* tap = object().componentOfType("Appear")) tap->schedule<&Appear::TapPurple>(0);
}

// The last half to go takes the empty block that held the pair with it.
void DragCheck::onRemoved() {
    GameObject* block = object().parent();
    if (!block) return;
    for (const auto& half : block->children())
        if (half.get() != &object() && !half->destroyed()) return;
    world().destroy(block);
}
