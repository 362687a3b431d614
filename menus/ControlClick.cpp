/*
 * Turns a press on a control into a spawned click object.
 */
#include "menus/ControlClick.h"

#include "platform/World.h"
#include "round/DataNames.h"
#include "round/Store.h"

bool isControl(const GameObject& object) {
    return !object.onClick.empty() || object.componentOfType("Touch") != nullptr;
}

void clickOnControlPress(GameObject& pressed) {
    // Any saved value other than 1 lets the click through.
    if (!isControl(pressed) || store::getInt(keys::Sound) == 1) return;
    world().instantiate(tmpl::ButtonClick);
}
