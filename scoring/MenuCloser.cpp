#include "scoring/MenuCloser.h"

#include "platform/Animator.h"
#include "platform/World.h"

void MenuCloser::CloseAfterUse() {
    if (world().scheduler().has(this, "Close")) return;
    if (auto* a = object().get<Animator>()) a->start("close");
    schedule("Close", seconds);
}

void MenuCloser::Close() {
    world().invoke(&object(), "TouchAppear", "Appear");
    world().destroy(&object());
}
