// Registers the menus folder's components with their operations, and their
// class-wide state with the program-start reset and the script access.
#include "menus/RegisterMenus.h"

#include "menus/ScreenSizeGame.h"
#include "menus/SkinsShop.h"
#include "menus/StartPlanets.h"
#include "menus/StartRound.h"
#include "platform/StaticFields.h"

void registerMenuComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<ScreenSizeGame>("ScreenSizeGame");
    r.add<StartPlanets>("StartPlanets").op<&StartPlanets::GoPlanets>("GoPlanets");
    r.add<StartRound>("StartRound").op<&StartRound::Startgame>("Startgame");
    r.add<SkinsShop>("SkinsShop").op<&SkinsShop::GoldPromptClose>("GoldPromptClose");

    StaticState::add(&ScreenSizeGame::resetProgramStart);
    StaticFields::add("ScreenSizeGame.aspect", &ScreenSizeGame::aspect);
}
