// The break steps every broken planet shares, whichever subsystem breaks it:
// the environment's burst, the score label and its glide, the break sound, the
// planet count and the finished missions' check marks.
#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"

void Appear::playSound(const std::string& soundName) {
    World& w = world();
    // A scene sound object is copied; otherwise the template of that name is made.
    if (GameObject* o = w.findAny(soundName)) {
        w.instantiate(*o, o->position());
    } else {
        w.instantiate(soundName);
    }
}

void Appear::PlanetBreakEffects() {
    World& w = world();
    Vec3 p = object().position();
    float r = object().rotation();
    if (store::getInt(keys::ExplodeShipEquipped) == 1 && roundState().AstroidActive == 0)
        for (const std::string& t : NameList{tmpl::ExplodeRing, tmpl::ExplodeShipParticle, tmpl::ExplodeCircle})
            w.instantiate(t, p, r);
    const TemplateName& ring = roundState().Environment == 2   ? tmpl::LifeRing
                               : roundState().Environment == 3 ? tmpl::CosmicRing
                                                               : tmpl::SmallRings;
    const TemplateName& burst = roundState().Environment == 2   ? tmpl::ExplodeLife
                                : roundState().Environment == 3 ? tmpl::ExplodeCosmic
                                                                : tmpl::ExplodeParticle;
    if (roundState().Environment >= 1 && roundState().Environment <= 3) {
        w.instantiate(ring, p, r);
        w.instantiate(burst, p, r);
    }
}

GameObject* Appear::makeScoreLabel(const std::string& text) {
    GameObject* label = world().instantiate(ComboText.name, object().position(), object().rotation());
    if (!label) return nullptr;
    roundState().textectile = ObjectRef{"", label->id()};
    scene::setText(label, text);
    return label;
}

void Appear::aimScoreLabel(const GameObject* label) {
    if (!label) return;
    roundState().from = label->position();
    // Up by 2, and 2 to the left or the right.
    roundState().to = roundState().from + (world().random().range(0, 2) == 1 ? Vec3{-2, 2, 0} : Vec3{2, 2, 0});
}

void Appear::SpawnScoreLabel(int points) { aimScoreLabel(makeScoreLabel("+" + std::to_string(points))); }

void Appear::PlanetBreakSound() {
    const std::string* breaks[] = {&Break1, &Break2, &Break3, &Break4, &Break5, &Break6};
    int i = world().random().range(1, 7);
    if (i >= 1 && i <= 6) playSound(*breaks[i - 1]);
}

void Appear::MarkFinishedMissions() {
    for (MissionSlot& s : missionSlots())
        if (s.goal == 0 && s.once == 1) {
            scene::show(s.checkName, {0.5f, 0.5f, 1});
            scene::hide(s.labelName);
            s.once = 0;
            store::setInt(s.onceKey, 0);
        }
}

void Appear::PlanetCountDown() {
    roundState().PlanetCount = store::getReal(keys::PlanetCount) - 1;
    store::setReal(keys::PlanetCount, roundState().PlanetCount);
}
