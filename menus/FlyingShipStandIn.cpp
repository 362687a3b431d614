/*
 * Spawns the equipped ship at scene start, unless the flag shared through Appear is already set.
 */
#include "menus/FlyingShipStandIn.h"

#include "menus/TitleScene.h"
#include "round/Appear.h"
#include "round/Store.h"

void FlyingShipStandIn::onSceneStart() {
    int equipped = store::getInt(keys::SpaceShipEquipped);
    // An index outside 0 to 3 spawns nothing and leaves the flag unchanged.
    if (equipped < 0 || equipped > 3 || Appear::ItemsShopOnlyonce != 0) return;
    world().instantiate(*title::FlyingShips[equipped]);
    Appear::ItemsShopOnlyonce = 1;
}
