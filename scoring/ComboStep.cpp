// The combo step and the break of a combo planet.
#include "platform/Animator.h"
#include "platform/Particles.h"
#include "round/Appear.h"
#include "round/SceneHelpers.h"
#include "round/Store.h"

namespace {
void setPipeFill(float fill) {
    if (GameObject* pipe = scene::find("pipe inside"); pipe && pipe->sprite) pipe->sprite->fillAmount = fill;
}
void playPipeAnimation(const std::string& clip) {
    if (GameObject* pipe = scene::find("pipe inside"))
        if (auto* a = pipe->get<Animator>()) a->start(clip);
}
}  // namespace

void Appear::ComboStep() {
    if (multiplyer >= 20) return;
    multiplyer += 1;
    Pipefill += 0.053f;
    setPipeFill(Pipefill);
    playPipeAnimation("pipeanim");
    scene::setText("ComboPipetxt", "x" + std::to_string(multiplyer));
    HighestCombo = store::getInt(keys::HighestCombo);
    if (HighestCombo < multiplyer) store::setInt(keys::HighestCombo, multiplyer);
}

void Appear::ComboPlanetTap() {
    World& w = world();
    Vec3 p = object().position();
    float r = object().rotation();
    ComboStep();
    if (!PurpleDeathParticle.name.empty()) w.instantiate(PurpleDeathParticle.name, p, r);
    if (GameObject* orb = w.instantiate(ComboLerp.name, p, r)) AnyP = ObjectRef{"", orb->id()};
    PlanetBreakEffects();
    GameObject* label = makeScoreLabel("+" + std::to_string(multiplyer));
    if (multiplyer == 20 && oncemultiplier == 0) {
        playPipeAnimation("Maxanim");
        scene::setText("ComboPipetxt", "x" + std::to_string(multiplyer) + " (MAX)");
        if (GameObject* pipe = scene::find("pipe inside"))
            if (auto* e = pipe->get<Particles>()) e->rate = 30;
        oncemultiplier = 1;
    }
    if (multiplyer >= 20) w.instantiate("Twenty");
    PlanetCountDown();
    aimScoreLabel(label);
    if (object().tag == "Planet") w.destroy(&object());
    w.destroy("ExplodeCircle(Clone)", 0.05);
}
