#include "powerups/BuyLerp.h"

#include "platform/World.h"
#include "round/HandSide.h"

namespace {
constexpr float GlideSpeed = 30;  // units per second of game time

void glide(GameObject& obj, Vec3 target) {
    // Scaled by frame time: 0.02 s gives a step of at most 0.6 units.
    obj.setPosition(moveTowards(obj.position(), target, GlideSpeed * static_cast<float>(world().deltaTime())));
}
}  // namespace

void BuyCoinLerp::onCreated() { shared().Cointo = {0, -1.19f, 0}; }
void BuyCoinLerp::update() { glide(object(), shared().Cointo); }

void BuyItemLerp::onCreated() { shared().Cointo = {HandSide::x(-1.06f), 5.5f, -3.98f}; }
void BuyItemLerp::update() { glide(object(), shared().Cointo); }
