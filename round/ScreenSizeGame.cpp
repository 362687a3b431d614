#include "round/ScreenSizeGame.h"

#include "common/DataNames.h"
#include "platform/World.h"

namespace {

// The game scene's tall-screen layout: the header narrows, the bottom holder
// shrinks and moves, and the side borders come in to the narrower edges.
struct TallPlace {
    const std::string& name;
    bool setScale;
    Vec3 scale;
    bool setPosition;
    Vec3 position;
};
const TallPlace TallLayout[] = {
    {obj::Header, true, {0.5f, 0.62f, 1}, false, {}},
    {obj::BottomHolder, true, {0.85f, 0.9f, 1}, true, {-2.35f, 3.1f, -45.21513f}},
    {obj::LeftBorder, false, {}, true, {-4.22f, -0.31f, 0}},
    {obj::RightBorder, false, {}, true, {4.58f, -0.31f, 0}},
};

}  // namespace

void ScreenSizeGame::onSceneStart() {
    World& w = world();
    shared().aspect = screen::aspect();
    if (!isTall()) return;
    for (const TallPlace& p : TallLayout) {
        GameObject* o = w.find(p.name);
        if (!o) continue;
        if (p.setScale) o->localScale = p.scale;
        if (p.setPosition) o->localPosition = p.position;
    }
}
