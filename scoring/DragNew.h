#pragma once
// Drags a drag-block half by press and move: while pressed the half sits under
// the finger. Two halves that meet break by the shared contact rule.
#include "scoring/DragHalf.h"

class DragNew : public DragHalf {
public:
    bool isDragging = false;  // between press and release on this half

    // Copies of the saved mission slots and planet count, read and written on each contact.
    // Shared by every DragNew of the world, held by the world (World::state).
    struct Shared {
        int FirstMissionPlanet = 0;
        int SecondMissionPlanet = 0;
        int ThirdMissionPlanet = 0;
        int FirstMissionGoal = 0;
        int SecondMissionGoal = 0;
        int ThirdMissionGoal = 0;
        float PlanetCount = 0;
        template <class Name>
        static void scriptNames(Name name) {
            name("DragNew.FirstMissionPlanet", &Shared::FirstMissionPlanet);
            name("DragNew.SecondMissionPlanet", &Shared::SecondMissionPlanet);
            name("DragNew.ThirdMissionPlanet", &Shared::ThirdMissionPlanet);
            name("DragNew.FirstMissionGoal", &Shared::FirstMissionGoal);
            name("DragNew.SecondMissionGoal", &Shared::SecondMissionGoal);
            name("DragNew.ThirdMissionGoal", &Shared::ThirdMissionGoal);
            name("DragNew.PlanetCount", &Shared::PlanetCount);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }

    void onPress() override;
    void onRelease() override;
    void update() override;
    void AlienTutorial() { DragHalf::AlienTutorial(); }

    std::unique_ptr<Component> clone() const override { return std::make_unique<DragNew>(*this); }

protected:
    const OperationName& alienTutorialOperation() const override { return operation<&DragNew::AlienTutorial>(); }
    MissionCopies missionCopies() override {
        return {{&shared().FirstMissionPlanet, &shared().SecondMissionPlanet, &shared().ThirdMissionPlanet},
                {&shared().FirstMissionGoal, &shared().SecondMissionGoal, &shared().ThirdMissionGoal},
                &shared().PlanetCount};
    }
};
