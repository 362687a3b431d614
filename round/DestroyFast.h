#pragma once
// Removes an effect object 0.1 s after it is made.
#include "platform/World.h"

class DestroyFast : public ComponentOf<DestroyFast> {
public:
    ObjectRef thisone;  // what to remove; its own object when not set

    void onCreated() override { world().destroy(thisone ? thisone.get() : &object(), 0.1); }
};
