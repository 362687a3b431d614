#pragma once
// What both drag components of a drag-block half share: the burst made where the
// half breaks, the copy of the saved "FunctionCalled", and the contact rule that
// breaks a pair when two halves meet.
//
// The engine has no way to take a component off a live object, so a drag
// component "removed" by the contact rule stays on the object switched off:
// it no longer drags or reacts to contacts, and DragCheck treats it as gone.
#include <array>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/World.h"

class DragHalf : public Component {
public:
    TemplateRef deathParticle;  // burst made where the half breaks
    int FunctionCalled = 0;     // copy of the saved "FunctionCalled", read on each contact

    // Switched off by the contact rule; counts as no drag component any more.
    bool removed() const { return removed_; }

    void onContact(GameObject& other) override;

    // The drag-block lesson moves on to the alien lesson, run on the half's own Appear.
    void AlienTutorial();

    // The copies of the saved mission state each drag class keeps in its
    // world, slot by slot (first, second, third).
    struct MissionCopies {
        std::array<int*, 3> code, goal;
        float* PlanetCount;
    };
    // Copies of the saved mission slots and planet count, read and written on
    // each contact: the part of each drag class's shared state (T::Shared) that
    // scripts reach as "<class>.FirstMissionPlanet" and so on.
    struct MissionCopyState {
        int FirstMissionPlanet = 0;
        int SecondMissionPlanet = 0;
        int ThirdMissionPlanet = 0;
        int FirstMissionGoal = 0;
        int SecondMissionGoal = 0;
        int ThirdMissionGoal = 0;
        float PlanetCount = 0;
        template <class Name>
        static void missionNames(Name name, const std::string& type) {
            name(type + ".FirstMissionPlanet", &MissionCopyState::FirstMissionPlanet);
            name(type + ".SecondMissionPlanet", &MissionCopyState::SecondMissionPlanet);
            name(type + ".ThirdMissionPlanet", &MissionCopyState::ThirdMissionPlanet);
            name(type + ".FirstMissionGoal", &MissionCopyState::FirstMissionGoal);
            name(type + ".SecondMissionGoal", &MissionCopyState::SecondMissionGoal);
            name(type + ".ThirdMissionGoal", &MissionCopyState::ThirdMissionGoal);
            name(type + ".PlanetCount", &MissionCopyState::PlanetCount);
        }
        MissionCopies copies() {
            return {{&FirstMissionPlanet, &SecondMissionPlanet, &ThirdMissionPlanet},
                    {&FirstMissionGoal, &SecondMissionGoal, &ThirdMissionGoal},
                    &PlanetCount};
        }
    };

protected:
    virtual MissionCopies missionCopies() = 0;
    // The class's own registration of AlienTutorial (each class registers its own).
    virtual const OperationName& alienTutorialOperation() const = 0;

private:
    bool removed_ = false;
};
