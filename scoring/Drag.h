#pragma once
// Drags a drag-block half by drag begin, drag and drag end, keeping the offset
// between the half and the finger from the start of the drag. Two halves that
// meet break by the shared contact rule. A half with this component carries no
// DragCheck (which looks for DragNew).
#include "scoring/DragHalf.h"

class Drag : public DragHalf {
public:
    Vec3 _startPosition;
    Vec3 _offsetToMouse;
    float _zDistanceToCamera = 0;
    // Shared by every Drag of the world, held by the world (World::state).
    struct Shared {
        ObjectRef DraggedInstance;  // the half being dragged
        int FirstMissionPlanet = 0;
        int SecondMissionPlanet = 0;
        int ThirdMissionPlanet = 0;
        int FirstMissionGoal = 0;
        int SecondMissionGoal = 0;
        int ThirdMissionGoal = 0;
        float PlanetCount = 0;
        template <class Name>
        static void scriptNames(Name name) {
            name("Drag.FirstMissionPlanet", &Shared::FirstMissionPlanet);
            name("Drag.SecondMissionPlanet", &Shared::SecondMissionPlanet);
            name("Drag.ThirdMissionPlanet", &Shared::ThirdMissionPlanet);
            name("Drag.FirstMissionGoal", &Shared::FirstMissionGoal);
            name("Drag.SecondMissionGoal", &Shared::SecondMissionGoal);
            name("Drag.ThirdMissionGoal", &Shared::ThirdMissionGoal);
            name("Drag.PlanetCount", &Shared::PlanetCount);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }

    // Copies of the saved mission slots and planet count, read and written on each contact.

    // The engine's press, drag and release on the half are the drag's begin, drag and end.
    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    void AlienTutorial() { DragHalf::AlienTutorial(); }

    std::unique_ptr<Component> clone() const override { return std::make_unique<Drag>(*this); }

protected:
    const OperationName& alienTutorialOperation() const override { return operation<&Drag::AlienTutorial>(); }
    MissionCopies missionCopies() override {
        return {{&shared().FirstMissionPlanet, &shared().SecondMissionPlanet, &shared().ThirdMissionPlanet},
                {&shared().FirstMissionGoal, &shared().SecondMissionGoal, &shared().ThirdMissionGoal},
                &shared().PlanetCount};
    }
};
