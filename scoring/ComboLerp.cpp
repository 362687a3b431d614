#include "scoring/ComboLerp.h"

#include "platform/World.h"
#include "round/Appear.h"
#include "round/HandSide.h"

void ComboLerp::onCreated() {
    LerpSpeed = world().random().range(10, 30);
    // The left-hand layout's pipe sits as far left of the middle as the right-hand one sits right.
    x = targetX(roundState().multiplyer) + (HandSide::left() ? -2 * PipeCentreX : 0);
    shared().Cointo = {x, PipeY, PipeZ};
    shared().Coinfrom = object().position();
}

void ComboLerp::update() {
    GameObject& o = object();
    o.setPosition(moveTowards(o.position(), shared().Cointo, static_cast<float>(LerpSpeed * world().deltaTime())));
}
