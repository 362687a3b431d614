// Closing the power-up menu, showing the floating button again, and dimming
// the power-up buttons by what the player can afford.
#include "round/Appear.h"
#include "round/SceneHelpers.h"
#include "round/Store.h"

namespace {

struct PowerUpButtons {
    int price;
    const SavedKey& stock;
    const char* outer;
    const char* buyBadge;
    const char* oval;
};

const PowerUpButtons powerUps[] = {
    {100, keys::Bombs, "Outer Bomb", "BombBuyBtn", "bottomovalBomb"},
    {125, keys::Slows, "Outer HourGlass", "SlowBuyBtn", "bottomovalHourglass"},
    {150, keys::Repels, "Outer Alien", "RepelBuyBtn", "bottomovalAlien"},
    {350, keys::Skips, "Outer Skip", "SkipBuyBtn", "bottomovalSkip"},
};

void colourButtons(const PowerUpButtons& p, int alpha) {
    Color c = Color::bytes(255, 255, 255, alpha);
    for (const char* n : {p.outer, p.buyBadge, p.oval}) scene::setColor(n, c);
}

void resumeFromMenu() {
    Appear::StopPlanets = 0;
    Appear::StopLerp = 0;
    scene::hide("PowerUpBackground");
    if (Appear::PausedAstroids == 1) {
        Appear::AstroidActive = 1;
        Appear::PausedAstroids = 0;
    }
}

}  // namespace

void Appear::PowerBackgroundTouch() {
    scene::show("Touch", {0.7f, 0.7f, 1});
    scene::destroy("PowerUI(Clone)");
    StopPlanets = 0;
    StopLerp = 0;
    scene::show("Pausebtn", {0.5186143f, 0.483871f, 1});
    scene::hide("PowerUpBackground");
    if (PausedAstroids == 1) {
        AstroidActive = 1;
        PausedAstroids = 0;
    }
    for (const char* n : {"BombUI", "SlowUI", "RepelUI", "SkipUI"}) scene::hide(n);
    schedule("fade", 3);
}

void Appear::PowerUpTouch() {
    resumeFromMenu();
    // The fade goes on the button's own Appear: the menu this runs on closes
    // soon after a use, and its scheduled calls go with it.
    GameObject* button = scene::find("Touch");
    Appear* own = button ? button->get<Appear>() : nullptr;
    (own ? own : this)->schedule("fade", 3);
}

void Appear::TouchAppear() { scene::show("Touch", {0.7f, 0.7f, 1}); }

// Stock or enough coins is sufficient. With 125 coins and no stock, the 100 and 125 rows get alpha
// 255 and the 150 and 350 rows get 75; a single saved Skip would also light the 350 row.
void Appear::ItemsCheck() {
    TumboCoins = store::getInt(keys::TumboCoins);
    for (const auto& p : powerUps) {
        bool available = store::getInt(p.stock) > 0 || TumboCoins >= p.price;
        colourButtons(p, available ? 255 : 75);
    }
}

// Only brightens: a row that costs more than the coins held keeps its present colour, and stock is
// not considered. Use ItemsCheck where buttons may have to dim.
void Appear::CoinsCheck() {
    TumboCoins = store::getInt(keys::TumboCoins);
    Bombs = store::getInt(keys::Bombs);
    for (const auto& p : powerUps)
        if (TumboCoins >= p.price) colourButtons(p, 255);
}
