// Closing the power-up menu, showing the floating button again, and dimming
// the power-up buttons by what the player can afford.
#include "common/DataNames.h"
#include "common/Prices.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "round/Appear.h"

namespace {

struct PowerUpButtons {
    int price;
    const SavedKey& stock;
    const ObjectName& outer;
    const ObjectName& buyBadge;
    const ObjectName& oval;
};

const PowerUpButtons powerUps[] = {
    {prices::Bomb.coins, keys::Bombs, obj::Outer_Bomb, obj::BombBuyBtn, obj::bottomovalBomb},
    {prices::Slow.coins, keys::Slows, obj::Outer_HourGlass, obj::SlowBuyBtn, obj::bottomovalHourglass},
    {prices::Repel.coins, keys::Repels, obj::Outer_Alien, obj::RepelBuyBtn, obj::bottomovalAlien},
    {prices::Skip.coins, keys::Skips, obj::Outer_Skip, obj::SkipBuyBtn, obj::bottomovalSkip},
};

void colourButtons(const PowerUpButtons& p, int alpha) {
    Color c = Color::bytes(255, 255, 255, alpha);
    for (const std::string& n : NameList{p.outer, p.buyBadge, p.oval}) scene::setColor(n, c);
}

void resumeFromMenu() {
    roundState().StopPlanets = 0;
    roundState().StopLerp = 0;
    scene::hide(obj::PowerUpBackground);
    if (roundState().PausedAstroids == 1) {
        roundState().AstroidActive = 1;
        roundState().PausedAstroids = 0;
    }
}

}  // namespace

void Appear::PowerBackgroundTouch() {
    scene::show(obj::Touch, {0.7f, 0.7f, 1});
    scene::destroy(tmpl::PowerUI.clone());
    roundState().StopPlanets = 0;
    roundState().StopLerp = 0;
    scene::show(obj::Pausebtn, {0.5186143f, 0.483871f, 1});
    scene::hide(obj::PowerUpBackground);
    if (roundState().PausedAstroids == 1) {
        roundState().AstroidActive = 1;
        roundState().PausedAstroids = 0;
    }
    for (const std::string& n : NameList{obj::BombUI, obj::SlowUI, obj::RepelUI, obj::SkipUI}) scene::hide(n);
    schedule<&Appear::fade>(3);
}

void Appear::PowerUpTouch() {
    resumeFromMenu();
    // The fade goes on the button's own Appear: the menu this runs on closes
    // soon after a use, and its scheduled calls go with it.
    GameObject* button = scene::find(obj::Touch);
    Appear* own = button ? button->get<Appear>() : nullptr;
    (own ? own : this)->schedule<&Appear::fade>(3);
}

void Appear::TouchAppear() { scene::show(obj::Touch, {0.7f, 0.7f, 1}); }

void Appear::ItemsCheck() {
    roundState().TumboCoins = store::getInt(keys::TumboCoins);
    // The guided round's menu offers its bomb whatever the stock and coins.
    const bool lessonMenu = scene::exists(tmpl::TutPowerUI.clone());
    for (const auto& p : powerUps) {
        bool available = store::getInt(p.stock) > 0 || roundState().TumboCoins >= p.price ||
                         (lessonMenu && &p.stock == &keys::Bombs);
        colourButtons(p, available ? 255 : 75);
    }
}

void Appear::CoinsCheck() {
    roundState().TumboCoins = store::getInt(keys::TumboCoins);
    roundState().Bombs = store::getInt(keys::Bombs);
    for (const auto& p : powerUps)
        if (roundState().TumboCoins >= p.price) colourButtons(p, 255);
}
