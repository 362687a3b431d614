// The combo step and the breaks that take it: a tapped combo planet (also run
// by the steel planet and the buy-back) and a combo planet caught in a blast.
#include "common/DataNames.h"
#include "common/Store.h"
#include "round/Appear.h"
#include "scoring/ComboPipe.h"

namespace {
constexpr int MaxMultiplier = 20;
constexpr float FillPerStep = 0.053f;

std::string times(int multiplier) { return "x" + std::to_string(multiplier); }

// The first climb to x20 shows the maximum state once: the pulsing gauge, its sparks and "(MAX)".
void showMaximumOnce() {
    if (Appear::multiplyer != MaxMultiplier || Appear::oncemultiplier != 0) return;
    comboPipe::play("Maxanim");
    comboPipe::setText(times(Appear::multiplyer) + " (MAX)");
    comboPipe::setSparks(30);
    Appear::oncemultiplier = 1;
}
}  // namespace

void Appear::ComboStep() {
    if (multiplyer >= MaxMultiplier) return;
    multiplyer += 1;
    Pipefill += FillPerStep;
    comboPipe::setFill(Pipefill);
    comboPipe::play("pipeanim");
    comboPipe::setText(times(multiplyer));
    // The saved best rises with the multiplier; the field keeps the value read.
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
    showMaximumOnce();
    if (multiplyer >= MaxMultiplier) w.instantiate(tmpl::Twenty);
    PlanetCountDown();
    aimScoreLabel(label);
    // The steel planet and the buy-back button run this too and must survive it.
    if (object().tag == "Planet") w.destroy(&object());
    w.destroy(tmpl::ExplodeCircle.clone(), 0.05);
}

// Runs on the blast, which has already made the burst and the orb at the planet.
void Appear::ComboExplode() {
    ComboStep();
    GameObject* label = makeScoreLabel("+" + std::to_string(multiplyer));
    showMaximumOnce();
    if (multiplyer >= MaxMultiplier) world().instantiate(tmpl::Twenty);
    PlanetCountDown();
    aimScoreLabel(label);
    if (object().tag == "Planet") world().destroy(&object());
}
