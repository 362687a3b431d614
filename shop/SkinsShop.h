#pragma once
// The skins shop on the title scene's skins page: six skins for the default
// ship, each looked at in its panel, bought once with TumboCoins and then
// used. The skin in use is saved as "CurrentSkin" and worn by the title
// page's ship and by every rescue run's Tumbonaut (only on the default ship).
// It also carries the close operation of the not-enough-gold prompt that
// every title-screen shop shows.
#include <string>

#include "platform/Component.h"
#include "platform/World.h"

class SkinsShop : public ComponentOf<SkinsShop> {
public:
    ObjectRef Cover;                                             // the dark cover behind an open panel
    ObjectRef FireUI, SurfUI, RetroUI, CamoUI, StarUI, GamerUI;  // the six skin panels
    ObjectRef TumbocoinsTxt;                                     // the coin counter, looked up after a purchase
    ObjectRef ShipImage;                                         // the picture of the title page's flying default ship
    std::string ShipSprite;                                      // the skin picture last put on it
    ObjectRef anim;            // "GoldPrompt", whose clip the not-enough-gold prompt plays
    TemplateRef PurplePlanet;  // scratch: the template loaded last
    ObjectRef projectile;      // scratch: the instance made from it
    // Working copy of saved "TumboCoins", taken at the start of a purchase.
    // Shared by every SkinsShop of the world, held by the world (World::state).
    struct Shared {
        int TumboCoins = 0;
        template <class Name>
        static void scriptNames(Name name) {
            name("SkinsShop.TumboCoins", &Shared::TumboCoins);
        }
    };
    static Shared& shared() { return world().state<Shared>(); }

    void onSceneStart() override;

    void FlamesView();
    void SurfView();
    void RetroView();
    void CamoView();
    void StarView();
    void GamerView();
    void FlamesBuy();
    void SurfBuy();
    void RetroBuy();
    void CamoBuy();
    void StarBuy();
    void GamerBuy();
    void FlamesUse();
    void SurfUse();
    void RetroUse();
    void CamoUse();
    void StarUse();
    void GamerUse();
    void SkinsClose();
    void SetDefaultSkin();
    void SkinCheck();
    void ApplySkin();
    void DefaultShip();
    void GoldPromptClose();  // hides "GoldPrompt" and its cover

    struct Skin;  // one row of the skin table

private:
    void view(const Skin& s);
    void buy(const Skin& s);
    void use(const Skin& s);
};

// The skins list's marks by the saved keys (part of the one refresh of
// shop/ShopMarks.h).
void showSkinMarks();
