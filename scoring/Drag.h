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
    struct Shared : MissionCopyState {
        ObjectRef DraggedInstance;  // the half being dragged
        template <class Name>
        static void scriptNames(Name name) {
            missionNames(name, "Drag");
        }
    };
    static Shared& shared() { return world().state<Shared>(); }

    // The engine's press, drag and release on the half are the drag's begin, drag and end.
    void onPress() override;
    void onDrag() override;
    void onRelease() override;
    void AlienTutorial() { DragHalf::AlienTutorial(); }

    std::unique_ptr<Component> clone() const override { return std::make_unique<Drag>(*this); }

protected:
    const OperationName& alienTutorialOperation() const override { return operation<&Drag::AlienTutorial>(); }
    MissionCopies missionCopies() override { return shared().copies(); }
};
