#pragma once
// What both drag components of a drag-block half share: the burst made where the
// half breaks, the copy of the saved "FunctionCalled", and the contact rule that
// breaks a pair when two halves meet.
//
// The engine has no way to take a component off a live object, so a drag
// component "removed" by the contact rule stays on the object switched off:
// it no longer drags or reacts to contacts, and DragCheck treats it as gone.
#include <memory>

#include "platform/Component.h"

class DragHalf : public Component {
public:
    TemplateRef deathParticle;  // burst made where the half breaks
    int FunctionCalled = 0;     // copy of the saved "FunctionCalled", read on each contact

    // Switched off by the contact rule; counts as no drag component any more.
    bool removed() const { return removed_; }

    void onContact(GameObject& other) override;

    // The drag-block lesson moves on to the alien lesson, run on the half's own Appear.
    void AlienTutorial();

    // The class-wide copies of the saved mission state each drag class keeps.
    struct MissionCopies {
        int &FirstMissionPlanet, &SecondMissionPlanet, &ThirdMissionPlanet;
        int &FirstMissionGoal, &SecondMissionGoal, &ThirdMissionGoal;
        float& PlanetCount;
    };

protected:
    virtual MissionCopies missionCopies() = 0;

private:
    bool removed_ = false;
};

// Class-wide fields of one drag class (DragNew, Drag): their program-start values
// and script access as "Class.field".
template <class T>
void resetDragCopies() {
    T::FirstMissionPlanet = T::SecondMissionPlanet = T::ThirdMissionPlanet = 0;
    T::FirstMissionGoal = T::SecondMissionGoal = T::ThirdMissionGoal = 0;
    T::PlanetCount = 0;
}
