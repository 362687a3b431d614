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
    if (roundState().multiplyer != MaxMultiplier || roundState().oncemultiplier != 0) return;
    comboPipe::play("Maxanim");
    comboPipe::setText(times(roundState().multiplyer) + " (MAX)");
    comboPipe::setSparks(30);
    roundState().oncemultiplier = 1;
}
}  // namespace

void Appear::ComboStep() {
    if (roundState().multiplyer >= MaxMultiplier) return;
    roundState().multiplyer += 1;
    roundState().Pipefill += FillPerStep;
    comboPipe::setFill(roundState().Pipefill);
    comboPipe::play("pipeanim");
    comboPipe::setText(times(roundState().multiplyer));
    // The saved best rises with the multiplier; the field keeps the value read.
    roundState().HighestCombo = store::getInt(keys::HighestCombo);
    if (roundState().HighestCombo < roundState().multiplyer) store::setInt(keys::HighestCombo, roundState().multiplyer);
}

void Appear::ComboPlanetTap() {
    World& w = world();
    Vec3 p = object().position();
    float r = object().rotation();
    ComboStep();
    if (!PurpleDeathParticle.name.empty()) w.instantiate(PurpleDeathParticle.name, p, r);
    if (GameObject* orb = w.instantiate(ComboLerp.name, p, r)) roundState().AnyP = ObjectRef{"", orb->id()};
    PlanetBreakEffects();
    GameObject* label = makeScoreLabel("+" + std::to_string(roundState().multiplyer));
    showMaximumOnce();
    if (roundState().multiplyer >= MaxMultiplier) w.instantiate(tmpl::Twenty);
    PlanetCountDown();
    aimScoreLabel(label);
    // The steel planet and the buy-back button run this too and must survive it.
    if (object().tag == "Planet") w.destroy(&object());
    w.destroy(tmpl::ExplodeCircle.clone(), 0.05);
}

// Runs on the blast, which has already made the burst and the orb at the planet.
void Appear::ComboExplode() {
    ComboStep();
    GameObject* label = makeScoreLabel("+" + std::to_string(roundState().multiplyer));
    showMaximumOnce();
    if (roundState().multiplyer >= MaxMultiplier) world().instantiate(tmpl::Twenty);
    PlanetCountDown();
    aimScoreLabel(label);
    if (object().tag == "Planet") world().destroy(&object());
}
