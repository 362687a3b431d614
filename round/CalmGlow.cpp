#include "round/CalmGlow.h"

#include "common/Settings.h"
#include "platform/Animator.h"

void CalmGlow::onCreated() {
    if (!settings::reducedMotion()) return;
    GameObject& o = object();
    // Both the keys and the opacity already applied: the animator may have
    // shown its first moment before this ran.
    if (auto* a = o.get<Animator>())
        for (auto& [name, clip] : a->clips)
            for (auto& key : clip.alpha) key.v *= alpha;
    if (o.sprite) o.sprite->color.a *= alpha;
}
