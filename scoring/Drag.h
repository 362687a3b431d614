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
    static inline ClassWide<ObjectRef> DraggedInstance;  // the half being dragged

    // Copies of the saved mission slots and planet count, read and written on each contact.
    static inline ClassWide<int> FirstMissionPlanet{"Drag.FirstMissionPlanet", 0};
    static inline ClassWide<int> SecondMissionPlanet{"Drag.SecondMissionPlanet", 0};
    static inline ClassWide<int> ThirdMissionPlanet{"Drag.ThirdMissionPlanet", 0};
    static inline ClassWide<int> FirstMissionGoal{"Drag.FirstMissionGoal", 0};
    static inline ClassWide<int> SecondMissionGoal{"Drag.SecondMissionGoal", 0};
    static inline ClassWide<int> ThirdMissionGoal{"Drag.ThirdMissionGoal", 0};
    static inline ClassWide<float> PlanetCount{"Drag.PlanetCount", 0};

    // The engine's press, drag and release on the half are the drag's begin, drag and end.
    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    void AlienTutorial() { DragHalf::AlienTutorial(); }

    std::unique_ptr<Component> clone() const override { return std::make_unique<Drag>(*this); }

protected:
    const OperationName& alienTutorialOperation() const override { return operation<&Drag::AlienTutorial>(); }
    MissionCopies missionCopies() override {
        return {{&FirstMissionPlanet, &SecondMissionPlanet, &ThirdMissionPlanet},
                {&FirstMissionGoal, &SecondMissionGoal, &ThirdMissionGoal},
                &PlanetCount};
    }
};
