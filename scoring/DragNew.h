#pragma once
// Drags a drag-block half by press and move: while pressed the half sits under
// the finger. Two halves that meet break by the shared contact rule.
#include "scoring/DragHalf.h"

class DragNew : public DragHalf {
public:
    bool isDragging = false;  // between press and release on this half

    static inline int FirstMissionPlanet = 0, SecondMissionPlanet = 0, ThirdMissionPlanet = 0;
    static inline int FirstMissionGoal = 0, SecondMissionGoal = 0, ThirdMissionGoal = 0;
    static inline float PlanetCount = 0;

    void onPress() override;
    void onRelease() override;
    void update() override;
    void AlienTutorial() { DragHalf::AlienTutorial(); }

    std::unique_ptr<Component> clone() const override { return std::make_unique<DragNew>(*this); }

protected:
    MissionCopies missionCopies() override {
        return {FirstMissionPlanet, SecondMissionPlanet, ThirdMissionPlanet, FirstMissionGoal, SecondMissionGoal,
                ThirdMissionGoal, PlanetCount};
    }
};
