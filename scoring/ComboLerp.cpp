#include "scoring/ComboLerp.h"

#include "platform/World.h"
#include "round/Appear.h"

void ComboLerp::onCreated() {
    LerpSpeed = world().random().range(10, 30);
    x = targetX(roundState().multiplyer);
    shared().Cointo = {x, PipeY, PipeZ};
    shared().Coinfrom = object().position();
}

void ComboLerp::update() {
    GameObject& o = object();
    o.setPosition(moveTowards(o.position(), shared().Cointo, static_cast<float>(LerpSpeed * world().deltaTime())));
}
