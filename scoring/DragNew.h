#pragma once
// Drags a drag-block half by press and move: while pressed the half sits under
// the finger. Two halves that meet break by the shared contact rule.
#include "scoring/DragHalf.h"

class DragNew : public DragHalf {
public:
    bool isDragging = false;  // between press and release on this half

    // Shared by every DragNew of the world, held by the world (World::state).
    struct Shared : MissionCopyState {
        template <class Name>
        static void scriptNames(Name name) {
            missionNames(name, "DragNew");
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
    MissionCopies missionCopies() override { return shared().copies(); }
};
