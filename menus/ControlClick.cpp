#include "menus/ControlClick.h"

#include "common/DataNames.h"
#include "common/Store.h"
#include "platform/Buzz.h"
#include "platform/World.h"

void clickOnControlPress(GameObject& pressed) {
    if (!pressed.isControl() || store::getInt(keys::Sound) == 1) return;
    world().instantiate(tmpl::ButtonClick);
    buzz(Buzz::Tap);
}
