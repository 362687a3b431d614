#pragma once
// Removes an effect object 5 s after it is made.
#include "platform/World.h"

class DestroyLong : public ComponentOf<DestroyLong> {
public:
    ObjectRef thisone;  // what to remove; its own object when not set
    float DestroyAfter = 0;

    void onCreated() override {
        DestroyAfter = 5;
        world().destroy(thisone ? thisone.get() : &object(), DestroyAfter);
    }
};
