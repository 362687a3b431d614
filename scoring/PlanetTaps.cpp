// Breaking ordinary planets: the score and the per-kind mission counting, the
// miss marker and the template break sound (the shared steps: round/BreakSteps.cpp).
#include "common/Counters.h"
#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"

void Appear::TapPurple() {
    World& w = world();
    Vec3 p = object().position();
    float r = object().rotation();
    if (!PurpleDeathParticle.name.empty()) w.instantiate(PurpleDeathParticle.name, p, r);
    PlanetBreakEffects();
    SpawnScoreLabel(roundState().multiplyer);
    PlanetCountDown();
    playSound(Thump);
    if (roundState().multiplyer >= 20) w.instantiate(tmpl::Twenty);
    PlanetBreakSound();
    MarkFinishedMissions();
    w.destroy(&object());
    w.destroy(tmpl::ExplodeCircle.clone(), 0.05);
}

void Appear::AddScore() {
    roundState().Score = counters::add(roundState().Score, roundState().multiplyer);
    roundState().PlanetsDestroyed = counters::add(roundState().PlanetsDestroyed, 1);
    store::setInt(keys::PlanetsDestroyed, counters::add(store::getInt(keys::PlanetsDestroyed), 1));
    roundState().PlanetsTappedAfterAlien += 1;
    roundState().PlanetsTappedAfterAst += 1;
}

// Slots that share a code all count the same tap. The goal > 0 test stops the count at 0, the
// value MarkFinishedMissions looks for.
void Appear::countMission(int code, bool saveGoal) {
    for (MissionSlot& s : missionSlots())
        if (s.code == code && s.goal > 0) {
            s.goal -= 1;
            if (saveGoal) store::setInt(s.goalKey, s.goal);
        }
}

// The number passed is a mission code, not a tap count: redPlanetFiveTap sends 7.
void Appear::redPlanetOneTap() { countMission(1, false); }
void Appear::redPlanetTwoTap() { countMission(2, true); }
void Appear::redPlanetThreeTap() { countMission(3, false); }
void Appear::redPlanetFourTap() { countMission(4, false); }
void Appear::redPlanetFiveTap() { countMission(7, false); }
void Appear::LifePlanetSixTap() { countMission(8, false); }
void Appear::LifePlanetTwoTap() { countMission(10, false); }
void Appear::LifePlanetThreeTap() { countMission(11, false); }
void Appear::LifePlanetFiveTap() { countMission(14, false); }
void Appear::BigPlanetOneTap() { countMission(15, false); }
void Appear::BigPlanetTwoTap() { countMission(16, false); }
void Appear::BigPlanetThreeTap() { countMission(17, false); }
void Appear::BigPlanetFourTap() { countMission(18, false); }
void Appear::BigPlanetFiveTap() { countMission(21, false); }

void Appear::tapLocation() {
    World& w = world();
    if (w.touchCount() < 1 || w.firstTouchPhase() != TouchPhase::Began) return;
    float px, py;
    w.pointerScreen(px, py);
    w.instantiate(tmpl::red_x, w.screenToWorld(px, py, 5), 0.0f);
}

void Appear::TapSound() {
    World& w = world();
    w.instantiate(tmpl::Thump);
    const TemplateName* const breaks[] = {&tmpl::Break_1, &tmpl::Break_2, &tmpl::Break_3,
                                          &tmpl::Break_4, &tmpl::Break_5, &tmpl::Break_6};
    // The draw must lie within 1 to 6, because less 1 it directly indexes the six entries.
    w.instantiate(*breaks[w.random().range(1, 7) - 1]);
}
