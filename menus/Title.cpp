/*
 * Writes the saved balance once at scene start; purchases and opened pages refresh it later.
 */
#include "menus/Title.h"

#include "round/SceneHelpers.h"
#include "round/Store.h"

void Title::onSceneStart() { scene::setText(TumboCoinsTxt.get(), std::to_string(store::getInt(keys::TumboCoins))); }
