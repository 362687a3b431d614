#pragma once
// The guided first round's own components: the tutorial rescue run that stops
// in front of the planet in its way, and the triggers of the demonstration runs.
#include "platform/Component.h"

class Appear;

// On the tutorial run "TutTrail": shows its hint, stops the flight in front of
// "TutPlanet4" and lets it go on once that planet is tapped.
class TutAnimaiton : public ComponentOf<TutAnimaiton> {
public:
    ObjectRef Trail, TumboAstronaut, PurplePlanet, projectile;
    void onCreated() override;
    void StopTutAnimation();
    void StartAnimation();
    void DestroyTrail();
    void Spawn2();

private:
    void switchFlight(bool on);
};

// On "TutTrail3" (and on the demonstration's next control, which runs DoNext):
// the demonstration run hands over to "TutTrail2" when its Tumbonaut arrives.
class TutTrail3 : public ComponentOf<TutTrail3> {
public:
    ObjectRef PurplePlanet, projectile;
    void onContact(GameObject& other) override;
    void DoNext();
};

// On "TutTrail2" and on the tutorial run: the demonstration hands over to
// "TutTrail3"; the tutorial run, once past its planet, brings the combo planet.
class TutorialTrailCollision : public ComponentOf<TutorialTrailCollision> {
public:
    ObjectRef PurplePlanet, projectile;
    void onContact(GameObject& other) override;
    void TutTrailTwo();
};

// Breaks its object at once as a rare planet does.
class TutRareExplode : public ComponentOf<TutRareExplode> {
public:
    void onCreated() override;
};

// Registers the tutorial folder's components, and its operations of the round
// controller.
void registerTutorialComponents(TypeBuilder<Appear>& appear);
