#pragma once
// The combo pipe's catching area: an orb that reaches it is gone into the pipe.
#include "platform/Component.h"

class ComboCollider : public ComponentOf<ComboCollider> {
public:
    void onContact(GameObject& other) override;
};
