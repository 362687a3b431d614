#pragma once
// The combo meter's scene parts, found by name: the gauge "pipe inside" (its
// fill, its animation clips and its spark emitter) and the label "ComboPipetxt".
// A missing part makes the step do nothing.
#include <string>

#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "platform/Animator.h"
#include "platform/Particles.h"

namespace comboPipe {
inline GameObject* gauge() { return scene::find(obj::pipe_inside); }

inline void setFill(float amount) {
    if (GameObject* g = gauge(); g && g->sprite) g->sprite->fillAmount = amount;
}
inline void play(const std::string& clip) {
    if (GameObject* g = gauge())
        if (auto* a = g->get<Animator>()) a->start(clip);
}
inline void setSparks(float rate) {
    if (GameObject* g = gauge())
        if (auto* e = g->get<Particles>()) e->rate = rate;
}
inline void setText(const std::string& text) { scene::setText(obj::ComboPipetxt, text); }
}  // namespace comboPipe
