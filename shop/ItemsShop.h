#pragma once
// The items shop: brings the title screen's shop pages into line with the
// saved progress when the scene starts, runs the free-gold clock every frame,
// and carries the operations of the pages' controls (info toggles, the
// power-up panels, the free-gold share, the tutorial replay, closing panels,
// the trails).
// It sits in the game scene too, where it finds none of the shop pages and
// serves as the close control of the about panel.
#include <string>

#include "platform/Component.h"
#include "platform/Services.h"
#include "platform/World.h"

class PowerUI;

// A local date and time as the clock gives it: a day number (days since
// 1970-01-01), hour and minute.
struct LocalTime {
    int day = 0, hour = 0, minute = 0;
};

class ItemsShop : public ComponentOf<ItemsShop> {
public:
    // ---- fields, in the order the shop declares them
    // Shared by every ItemsShop of the world, held by the world (World::state).
    struct Shared {
        // 1 while the matching info description is open.
        int ComboCheck = 0;
        int BombCheck = 0;
        int SlowCheck = 0;
        int SkipCheck = 0;
        int ShieldCheck = 0;
        int ExplodeCheck = 0;
        int TumboCoins = 0;  // working copy of saved "TumboCoins"
        int GoldCheck = 0;
        int TutorialCheck = 0;  // working copy of saved "TutorialCheck"
        LocalTime now{};        // the local time the free-gold clock read last
        int TenNow = 0;         // minute of the day the free gold falls due
        int mins = 0;           // minute of the day last computed (0 to 1439)
        int copied = 0;         // nothing reads it
        int counter = 0;        // set to 0 at scene start; nothing reads it
        template <class Name>
        static void scriptNames(Name name) {
            name("ItemsShop.ComboCheck", &Shared::ComboCheck);
            name("ItemsShop.BombCheck", &Shared::BombCheck);
            name("ItemsShop.SlowCheck", &Shared::SlowCheck);
            name("ItemsShop.SkipCheck", &Shared::SkipCheck);
            name("ItemsShop.ShieldCheck", &Shared::ShieldCheck);
            name("ItemsShop.ExplodeCheck", &Shared::ExplodeCheck);
            name("ItemsShop.TumboCoins", &Shared::TumboCoins);
            name("ItemsShop.GoldCheck", &Shared::GoldCheck);
            name("ItemsShop.TutorialCheck", &Shared::TutorialCheck);
            name("ItemsShop.TenNow", &Shared::TenNow);
            name("ItemsShop.mins", &Shared::mins);
            name("ItemsShop.copied", &Shared::copied);
            name("ItemsShop.counter", &Shared::counter);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }
    ObjectRef TumbocoinsTxt;     // the coin counter "TumboCoinsTxt"
    ObjectRef BestTxt;           // the label the scene start wrote last
    bool isPaused = false;       // the app's last pause state
    TemplateRef PurplePlanet;    // scratch: the template loaded last
    ObjectRef projectile;        // scratch: the instance made from it
    ObjectRef ValueText;         // the stock label written last
    ObjectRef CopyText;          // kept for the page's data; nothing reads it
    PowerUI* powerUI = nullptr;  // nothing reads it
    ObjectRef anim;              // "GoldPrompt", whose clip the not-enough-gold prompt plays

    // The game's share link, the start of the share text (scene data); a
    // browser shares the page's own address instead.
    std::string shareLink;

    void onSceneStart() override;
    void update() override;  // the free-gold clock
    void onAppPause() override;
    void onAppResume() override;
    void onAppQuit() override;

    // ---- operations
    void ComboInfo();
    void BombInfo();
    void SlowInfo();
    void SkipInfo();
    void ShieldInfo();
    void ExplodeInfo();
    void GoldInfoShips();
    void FirstBombBuy();
    void FirstSlowBuy();
    void FirstRepelBuy();
    void FirstSkipBuy();
    void Donothing();
    void XPress();
    void FreeGold();
    void CopyLink();
    void resetTutorial();

    // ---- ship upgrades (shop/ShipUpgrades.cpp)
    void FirstShieldShipBuy();
    void FirstExplodeShipBuy();
    void FirstGoldShipBuyShipScreen();
    void ShieldShipBuyFinal();
    void ExplodeShipBuyFinal();
    void GoldShipBuyFinal();
    void SheildUse();
    void ExplodeUse();
    void GoldUse();
    void DefaultShip();

    // ---- trails (shop/Trails.cpp)
    void DefaultTrailUse();
    void FirstBronzeTrailBuy();
    void BronzeTrailFinalBuy();
    void BronzeUse();
    void FirstSilverTrailBuy();
    void SilverTrailFinalBuy();
    void SilverUse();
    void FirstGoldTrailBuy();
    void GoldTrailFinalBuy();
    void GoldTrailUse();
    void FirstRainbowTrailBuy();
    void RainbowTrailFinalBuy();
    void RainbowUse();

    // The text the share sends: the link (or the page's address), a space and
    // the invitation.
    std::string shareText() const;

private:
    void readClock();
};

// The trails page's set-up, run by the scene start on the title screen: the
// use buttons of owned trails, the check mark on the trail in use and the
// rewrite of saved "DefaultTrail" (shop/Trails.cpp).
void setUpTrailSection(ItemsShop& shop);

// The trails page's marks by the saved keys (part of the one refresh of
// shop/ShopMarks.h): buy controls of the trails not owned, use buttons of the
// owned ones not in use, the check mark on the trail in use.
void showTrailMarks();

// Registers the trail operations of ItemsShop (shop/Trails.cpp).
void registerTrailOps(TypeBuilder<ItemsShop>& t);
