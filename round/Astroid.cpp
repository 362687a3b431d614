#include "round/Astroid.h"

#include <string>

#include "platform/World.h"
#include "round/Appear.h"

template <int Kind>
void AstroidOf<Kind>::onCreated() {
    Random& r = world().random();
    const int x = r.range(-2, 2);  // a column from -2 to 1
    const int side = r.range(0, 2);
    const float growth = r.range(0.0f, 0.4f);
    const float column = r.range(-3.5f, 3.5f);
    GameObject& o = this->object();
    if (side == 0) {
        // From above the top edge to below the bottom one.
        o.localPosition = {static_cast<float>(x), 8, -1};
        shared().GoTo = {column, -10, -3.98f};
    } else {
        o.localPosition = {static_cast<float>(x), -8, -1};
        shared().GoTo = {column, 10, -3.98f};
    }
    o.localScale += {growth, growth, 0};
}

template <int Kind>
void AstroidOf<Kind>::update() {
    if (roundState().StopLerp == 1) return;
    GameObject& o = this->object();
    const Vec3 p = moveTowards(o.position(), shared().GoTo, Speed * static_cast<float>(world().deltaTime()));
    o.setPosition(p);
    // The target lies off screen: an asteroid that gets there is removed, so a long round keeps few objects.
    if (p == shared().GoTo) world().destroy(&o);
}

template class AstroidOf<1>;
template class AstroidOf<2>;
template class AstroidOf<3>;
template class AstroidOf<4>;
template class AstroidOf<5>;
template class AstroidOf<6>;
template class AstroidOf<7>;
