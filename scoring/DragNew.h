#pragma once
// Drags a drag-block half by press and move: while pressed the half sits under
// the finger. Two halves that meet break by the shared contact rule.
#include "scoring/DragHalf.h"

class DragNew : public DragHalf {
public:
    bool isDragging = false;  // between press and release on this half

    // Copies of the saved mission slots and planet count, read and written on each contact.
    static inline ClassWide<int> FirstMissionPlanet{"DragNew.FirstMissionPlanet", 0};
    static inline ClassWide<int> SecondMissionPlanet{"DragNew.SecondMissionPlanet", 0};
    static inline ClassWide<int> ThirdMissionPlanet{"DragNew.ThirdMissionPlanet", 0};
    static inline ClassWide<int> FirstMissionGoal{"DragNew.FirstMissionGoal", 0};
    static inline ClassWide<int> SecondMissionGoal{"DragNew.SecondMissionGoal", 0};
    static inline ClassWide<int> ThirdMissionGoal{"DragNew.ThirdMissionGoal", 0};
    static inline ClassWide<float> PlanetCount{"DragNew.PlanetCount", 0};

    void onPress() override;
    void onRelease() override;
    void update() override;
    void AlienTutorial() { DragHalf::AlienTutorial(); }

    std::unique_ptr<Component> clone() const override { return std::make_unique<DragNew>(*this); }

protected:
    const OperationName& alienTutorialOperation() const override { return operation<&DragNew::AlienTutorial>(); }
    MissionCopies missionCopies() override {
        return {{&FirstMissionPlanet, &SecondMissionPlanet, &ThirdMissionPlanet},
                {&FirstMissionGoal, &SecondMissionGoal, &ThirdMissionGoal},
                &PlanetCount};
    }
};
