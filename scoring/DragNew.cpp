#include "scoring/DragNew.h"

#include "platform/World.h"

void DragNew::onPress() {
    if (!removed()) isDragging = true;
}

void DragNew::onRelease() { isDragging = false; }

void DragNew::update() {
    if (!isDragging || removed()) return;
    GameObject& half = object();
    Vec3 p = half.position();
    Vec3 finger = world().pointerWorld();
    // Only x and y follow the finger; the half keeps its depth.
    half.setPosition({finger.x, finger.y, p.z});
}
