#pragma once
// Trigger areas: a box (turning with the object) or a circle, both scaling
// with the object's world scale. A trigger also serves as the object's touch
// area unless the object is marked untouchable.
#include <array>

#include "platform/Math.h"

enum class TriggerShape { Box, Circle };

struct Trigger {
    TriggerShape shape = TriggerShape::Box;
    float width = 1, height = 1;  // box size
    float radius = 0.5f;          // circle radius
    Vec3 offset;                  // centre relative to the object, in local units
    Vec3 scale{1, 1, 1};          // the trigger's own scale on top of the object's
    bool enabled = true;          // takes part in contacts
    bool touchable = true;        // takes touches
    bool contacts = true;         // takes part in contacts at all (false: touch area only)
};

// A trigger placed in the world: centre, half extents along its own axes, rotation.
struct WorldShape {
    TriggerShape shape;
    Vec3 center;
    float halfW = 0, halfH = 0;  // box
    float radius = 0;            // circle
    float angleDeg = 0;
    bool empty() const { return shape == TriggerShape::Circle ? radius <= 0 : (halfW <= 0 || halfH <= 0); }
    Box bounds() const;
    bool contains(Vec3 p) const;
};

bool shapesOverlap(const WorldShape& a, const WorldShape& b);
