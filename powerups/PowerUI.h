#pragma once
// The power-up operations: stock, the three ways to buy, and using them. In the
// game scene it sits on the power-up menu ("PowerUI" template), beside a copy
// of the round controller component; on the title scene it serves the items page.
#include "platform/Component.h"
#include "platform/World.h"

class Appear;

class PowerUI : public ComponentOf<PowerUI> {
public:
    // ==== purchases (powerups/PowerUpPurchases.cpp)
    // Working copies of the saved stocks and coins; every operation reloads
    // them from the store before it decides.
    // Shared by every PowerUI of the world, held by the world (World::state).
    struct Shared {
        int Bombs = 0;
        int Slows = 0;
        int Repels = 0;
        int Skips = 0;
        int TumboCoins = 0;
        template <class Name>
        static void scriptNames(Name name) {
            name("PowerUI.Bombs", &Shared::Bombs);
            name("PowerUI.Slows", &Shared::Slows);
            name("PowerUI.Repels", &Shared::Repels);
            name("PowerUI.Skips", &Shared::Skips);
            name("PowerUI.TumboCoins", &Shared::TumboCoins);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }

    ObjectRef BombAmountTxt, SlowAmountTxt, RepelAmountTxt, SkipAmountTxt;  // the menu's stock labels
    ObjectRef TumbocoinsTxt;                                                // the items page's coin counter
    ObjectRef ValueText;                                                    // the label written last
    ObjectRef animator;                                                     // the object whose animator played last
    TemplateRef PurplePlanet;                                               // scratch: the template loaded last
    ObjectRef projectile;                                                   // scratch: the instance made from it
    ObjectRef anim;                                                         // "GoldPrompt", whose clip the prompt plays
    Appear* appear = nullptr;  // the round controller copy on the same object

    // The Appear on this object (looked up on first use); null where there is none.
    Appear* appearHere();

    void onCreated() override;     // the menu (a template instance) sets up its stock display
    void onSceneStart() override;  // the same for a PowerUI placed in a scene
    void StockDisplay();

    void Pausegame();
    void unPausegame();
    void BombBuy();
    void SlowBuy();
    void RepelBuy();
    void SkipBuy();
    void BombBuyMission();
    void SlowBuyMission();
    void RepelBuyMission();
    void SkipBuyMission();
    void BombBuyTitle();
    void SlowBuyTitle();
    void RepelBuyTitle();
    void SkipBuyTitle();
    // ==== end purchases

    // ==== uses (powerups/PowerUpUses.cpp)
    // Pressing a power-up: spend one unit, offer its buy panel, or say the
    // player cannot pay. On the mission-complete screen they offer the
    // power-up's buy button instead.
    void BombUse();
    void SlowUse();
    void RepelUse();
    void SkipUse();
    // ==== end uses
};

// PowerUI's use operations (powerups/PowerUpUses.cpp).
void registerPowerUpUseOps(TypeBuilder<PowerUI>& t);
