#include "scoring/Drag.h"

#include <cmath>

#include "platform/World.h"

void Drag::onPress() {
    if (removed()) return;
    World& w = world();
    shared().DraggedInstance = ObjectRef{"", object().id()};
    _startPosition = object().position();
    _zDistanceToCamera = std::fabs(_startPosition.z - World::CameraZ);
    _offsetToMouse = _startPosition - w.pointerWorld(_zDistanceToCamera);
}

void Drag::onDrag() {
    if (removed()) return;
    World& w = world();
    if (w.touchCount() > 1) return;
    object().setPosition(w.pointerWorld(_zDistanceToCamera) + _offsetToMouse);
}

void Drag::onRelease() {
    shared().DraggedInstance = {};
    _offsetToMouse = {};
}
