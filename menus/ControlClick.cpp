#include "menus/ControlClick.h"

#include "platform/Buzz.h"
#include "platform/World.h"
#include "round/DataNames.h"
#include "round/Store.h"

void clickOnControlPress(GameObject& pressed) {
    if (!pressed.isControl() || store::getInt(keys::Sound) == 1) return;
    world().instantiate(tmpl::ButtonClick);
    buzz(Buzz::Tap);
}
