#include "shop/ItemsShop.h"

#include <string>

#include "common/Counters.h"
#include "common/DataNames.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "common/TitleVisit.h"
#include "platform/Animator.h"
#include "shop/FreeGold.h"
#include "shop/ShipUpgrades.h"
#include "shop/ShopMarks.h"

namespace {

constexpr Vec3 TutCheckmarkScale{1.52f, 1.05f, 0};
constexpr Vec3 FreeCheckmarkScale{0.6f, 0.6f, 0};
constexpr Vec3 PanelScale{0.8f, 0.7372769f, 1};  // a power-up's buy panel
constexpr Vec3 CoverScale{1.137f, 1.101187f, 1};
constexpr Vec3 GoldCoverScale{1.137f, 1.101187f, -1};
constexpr Vec3 TouchBackgroundScale{0.8f, 0.8f, 1};
constexpr Vec3 FreeUIScale{0.9f, 0.9f, 1};
constexpr Vec3 PowerUpInfoScale{0.06f, 0.06f, 1};
constexpr Vec3 ShipInfoScale{0.3f, 0.3f, 1};

// The free gold a share earns.
constexpr int FreeGoldCoins = 3000;

// The shop pages are in this scene (the title screen's items page).
bool shopPagesHere() { return scene::exists(obj::BombValue); }
// The scene plays rounds (the game scene); the title scene has no "Score".
bool roundScene() { return scene::exists(obj::Score); }

// An info toggle: its flag, and the description it shows.
struct InfoToggle {
    int& flag;
    const ObjectName& description;
};

// Flips an info flag and shows or hides its description.
void toggleInfo(int& flag, const ObjectName& description, Vec3 shownScale) {
    if (flag != 0) {
        scene::hide(description);
        flag = 0;
    } else {
        scene::show(description, shownScale);
        flag = 1;
    }
}

void openPowerUpPanel(const ObjectName& panel) {
    scene::show(panel, PanelScale);
    scene::show(obj::Cover, CoverScale);
    scene::show(obj::TouchBackground, TouchBackgroundScale);
}

ObjectRef refTo(GameObject* o) { return o ? ObjectRef{o->name, o->id()} : ObjectRef{}; }

}  // namespace

void ItemsShop::onSceneStart() {
    world().setTargetFrameRate(60);
    // 1. Each flag starts as its description does (hidden as the scene comes,
    // and absent from the game scene), so the first press always shows it.
    shared().counter = 0;
    for (const InfoToggle& t :
         {InfoToggle{shared().ComboCheck, obj::BackgroundCombo}, InfoToggle{shared().BombCheck, obj::BackgroundBomb},
          InfoToggle{shared().SlowCheck, obj::BackgroundSlow}, InfoToggle{shared().SkipCheck, obj::BackgroundSkip},
          InfoToggle{shared().ShieldCheck, obj::Shield_Info_Description},
          InfoToggle{shared().ExplodeCheck, obj::Explode_Info_Description},
          InfoToggle{shared().GoldCheck, obj::Gold_Info_Description_Ships}}) {
        const GameObject* description = scene::find(t.description);
        t.flag = description && description->shown() ? 1 : 0;
    }
    // 2. The check mark means the guided first round will be played again: the
    // next round plays it for any value but 1.
    shared().TutorialCheck = store::getInt(keys::TutorialCheck);
    if (GameObject* mark = scene::find(obj::TutCheckmark)) {
        if (shared().TutorialCheck == 1)
            mark->hide();
        else
            mark->show(TutCheckmarkScale);
    }
    // 3.
    TitleVisit::shared().Timepassed = store::getReal(keys::TimePassed);
    // 4. The four power-up panels are in both scenes.
    for (const std::string& panel : NameList{obj::BombUI, obj::SlowUI, obj::RepelUI, obj::SkipUI}) scene::hide(panel);
    // 5.
    if (store::getInt(keys::Copied) == freegold::Granted) scene::show(obj::FreeCheckmark, FreeCheckmarkScale);
    // 6.
    if (shopPagesHere()) setUpTrailSection(*this);
    // 7.
    if (!roundScene()) scene::hide(obj::Cover);
    // 8.
    if (shopPagesHere()) {
        struct Stock {
            const ObjectName& label;
            const SavedKey& key;
        };
        for (const Stock& s : {Stock{obj::BombValue, keys::Bombs}, Stock{obj::HourGlassValue, keys::Slows},
                               Stock{obj::RepelValue, keys::Repels}, Stock{obj::SkipValue, keys::Skips}}) {
            GameObject* label = scene::find(s.label);
            scene::setText(label, std::to_string(store::getInt(s.key)));
            if (label) ValueText = refTo(label);
        }
        if (GameObject* best = scene::find(obj::BestTxt)) {
            scene::setText(best, "Best: " + std::to_string(store::getInt(keys::HiScore)));
            BestTxt = refTo(best);
        }
        if (GameObject* planets = scene::find(obj::PlanetsDestroyedTxt)) {
            scene::setText(planets, "Planets Destroyed: " + std::to_string(store::getInt(keys::PlanetsDestroyed)));
            BestTxt = refTo(planets);
        }
    }
    // 9. The flying ship of the default ship, once per visit to the title
    // screen. A round never gets it: the game scene skips this step as it skips
    // the other shop steps.
    if (!roundScene() && store::getInt(keys::SpaceShipEquipped) == 0 && TitleVisit::shared().onlyonce == 0) {
        PurplePlanet = TemplateRef{tmpl::AstronautDude};
        projectile = refTo(world().instantiate(tmpl::AstronautDude));
        TitleVisit::shared().onlyonce = 1;
    }
    // 10.
    if (shopPagesHere()) shipshop::setUpShipSection(*this);
    // Every page's marks, drawn now and again whenever the keys change.
    if (shopPagesHere()) {
        shopmarks::follow(world().prefs());
        shopmarks::refresh();
    }
}

void ItemsShop::readClock() {
    const Clock& c = world().clock();
    shared().now = LocalTime{c.day(), c.hour(), c.minute()};
    shared().mins = shared().now.hour * 60 + shared().now.minute;
}

// The free-gold clock: a share waiting for its reward is paid once the due
// minute has come, on a screen that shows the free-gold panel's text.
void ItemsShop::update() {
    if (store::getInt(keys::Copied) != freegold::Waiting) return;
    readClock();
    // A share from a build that kept no day is dated the day it is first seen
    // waiting: never paid early, at worst a day late.
    if (!world().prefs().hasKey(std::string(keys::TenNowDay.name))) store::setInt(keys::TenNowDay, shared().now.day);
    if (!freegold::due(shared().now.day, shared().mins, store::getInt(keys::TenNow), store::getInt(keys::TenNowDay)))
        return;
    if (!scene::exists(obj::CopyTxt)) return;
    shared().TumboCoins = counters::add(store::getInt(keys::TumboCoins), FreeGoldCoins);
    store::setInt(keys::TumboCoins, shared().TumboCoins);
    scene::setText(obj::TumboCoinsTxt, std::to_string(store::getInt(keys::TumboCoins)));
    if (GameObject* coins = scene::find(obj::TumboCoinsTxt)) TumbocoinsTxt = refTo(coins);
    scene::show(obj::FreeCheckmark, FreeCheckmarkScale);
    store::setInt(keys::Copied, freegold::Granted);
}

void ItemsShop::onAppPause() { isPaused = true; }
void ItemsShop::onAppResume() { isPaused = false; }
void ItemsShop::onAppQuit() {}

// ---- info toggles

void ItemsShop::ComboInfo() { toggleInfo(shared().ComboCheck, obj::BackgroundCombo, PowerUpInfoScale); }
void ItemsShop::BombInfo() { toggleInfo(shared().BombCheck, obj::BackgroundBomb, PowerUpInfoScale); }
void ItemsShop::SlowInfo() { toggleInfo(shared().SlowCheck, obj::BackgroundSlow, PowerUpInfoScale); }
void ItemsShop::SkipInfo() { toggleInfo(shared().SkipCheck, obj::BackgroundSkip, PowerUpInfoScale); }
void ItemsShop::ShieldInfo() { toggleInfo(shared().ShieldCheck, obj::Shield_Info_Description, ShipInfoScale); }
void ItemsShop::ExplodeInfo() { toggleInfo(shared().ExplodeCheck, obj::Explode_Info_Description, ShipInfoScale); }
void ItemsShop::GoldInfoShips() { toggleInfo(shared().GoldCheck, obj::Gold_Info_Description_Ships, ShipInfoScale); }

// ---- power-up panels of the items page (their buy controls run PowerUI's …BuyTitle)

void ItemsShop::FirstBombBuy() { openPowerUpPanel(obj::BombUI); }
void ItemsShop::FirstSlowBuy() { openPowerUpPanel(obj::SlowUI); }
void ItemsShop::FirstRepelBuy() { openPowerUpPanel(obj::RepelUI); }
void ItemsShop::FirstSkipBuy() { openPowerUpPanel(obj::SkipUI); }

void ItemsShop::Donothing() {}

// The close control of every panel. In a round the backdrop "TouchBackground"
// is the area that catches missed taps, which the round itself shows and
// hides: closing the about panel of the pause menu leaves it alone, or misses
// would stop resetting the combo for the rest of the set.
void ItemsShop::XPress() {
    if (!roundScene()) scene::hide(obj::TouchBackground);
    for (const std::string& n :
         NameList{obj::BombUI, obj::SlowUI, obj::RepelUI, obj::SkipUI, obj::Cover, obj::ShieldUI, obj::GoldUIShip,
                  obj::ExplodeUI, obj::FreeUI, obj::GoldCover, obj::AboutUI, obj::ShipCover})
        scene::hide(n);
    if (GameObject* m = scene::find(obj::missioncompleteTxt); m && m->localScale.x != 0)
        scene::hide(obj::DisableBackground);
}

// ---- free gold

void ItemsShop::FreeGold() {
    scene::show(obj::FreeUI, FreeUIScale);
    scene::show(obj::GoldCover, GoldCoverScale);
    scene::show(obj::TouchBackground, TouchBackgroundScale);
}

// In a browser the game shares the page it is played on; elsewhere the link
// the scene data names.
std::string ItemsShop::shareText() const {
    const std::string page = pageAddress();
    return (page.empty() ? shareLink : page) + " Download this game!";
}

void ItemsShop::CopyLink() {
    // The first share starts the clock: the gold falls due 20 minutes later.
    if (store::getInt(keys::Copied) == freegold::NotShared) {
        readClock();
        shared().TenNow = shared().mins + freegold::DelayMinutes;
        store::setInt(keys::TenNow, shared().TenNow);
        store::setInt(keys::TenNowDay, shared().now.day);
        store::setInt(keys::Copied, freegold::Waiting);
    }
    // Every share opens the text-message composer. A desktop usually has none:
    // the text goes to the clipboard instead, with a short note that says so.
    // A clipboard that refuses the text gets the same note saying so.
    if (world().urlOpener().open(freegold::shareAddress(shareText()))) return;
    const bool copied = world().clipboard().setText(shareText());
    if (GameObject* note = scene::find(obj::LinkCopiedTxt)) {
        scene::setText(note, copied ? "Link copied" : "The link could not be copied");
        if (auto* a = note->get<Animator>()) a->start("linkcopied");
    }
}

// ---- tutorial replay

// Any value but 1 stands for a guided round still to play (as the round's scene
// start reads it), so a press from such a value switches the replay off.
void ItemsShop::resetTutorial() {
    shared().TutorialCheck = store::getInt(keys::TutorialCheck);
    if (shared().TutorialCheck == 1) {
        scene::show(obj::TutCheckmark, TutCheckmarkScale);
        store::setInt(keys::TutorialCheck, 0);
    } else {
        scene::hide(obj::TutCheckmark);
        store::setInt(keys::TutorialCheck, 1);
    }
}
