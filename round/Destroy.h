#pragma once
// Removes an effect object 0.6 s after it is made.
#include "platform/World.h"

class Destroy : public ComponentOf<Destroy> {
public:
    ObjectRef thisone;  // what to remove; its own object when not set

    void onCreated() override { world().destroy(thisone ? thisone.get() : &object(), 0.6); }
};
