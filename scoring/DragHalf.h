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

protected:
    virtual MissionCopies missionCopies() = 0;
    // The class's own registration of AlienTutorial (each class registers its own).
    virtual const OperationName& alienTutorialOperation() const = 0;

private:
    bool removed_ = false;
};
