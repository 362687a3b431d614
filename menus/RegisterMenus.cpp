// Registers the menus folder's components with their operations. Their
// class-wide fields register themselves (ClassWide).
#include "menus/RegisterMenus.h"

#include "menus/ScreenSizeGame.h"
#include "menus/SkinsShop.h"
#include "menus/StartPlanets.h"
#include "menus/StartRound.h"

void registerMenuComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<ScreenSizeGame>("ScreenSizeGame");
    r.add<StartPlanets>("StartPlanets").op<&StartPlanets::GoPlanets>("GoPlanets");
    r.add<StartRound>("StartRound").op<&StartRound::Startgame>("Startgame");
    r.add<SkinsShop>("SkinsShop").op<&SkinsShop::GoldPromptClose>("GoldPromptClose");
}
