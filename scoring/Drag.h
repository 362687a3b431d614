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
    static inline ObjectRef DraggedInstance;  // the half being dragged

    static inline int FirstMissionPlanet = 0, SecondMissionPlanet = 0, ThirdMissionPlanet = 0;
    static inline int FirstMissionGoal = 0, SecondMissionGoal = 0, ThirdMissionGoal = 0;
    static inline float PlanetCount = 0;

    // The engine's press, drag and release on the half are the drag's begin, drag and end.
    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    void AlienTutorial() { DragHalf::AlienTutorial(); }

    static void resetProgramStart() {
        resetDragCopies<Drag>();
        DraggedInstance = {};
    }

    std::unique_ptr<Component> clone() const override { return std::make_unique<Drag>(*this); }

protected:
    MissionCopies missionCopies() override {
        return {FirstMissionPlanet, SecondMissionPlanet, ThirdMissionPlanet, FirstMissionGoal, SecondMissionGoal,
                ThirdMissionGoal, PlanetCount};
    }
};
