#include "shop/SkinsShop.h"

#include "common/DataNames.h"
#include "common/Prices.h"
#include "common/SavedKeys.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "common/TitleScene.h"
#include "powerups/Wallet.h"
#include "shop/ShopMarks.h"

namespace {

constexpr Vec3 PanelControlScale{0.307452f, 0.372444f, 1};
constexpr Vec3 ListInUseScale{0.1f, 0.16f, 1};
constexpr Vec3 ListUseScale{0.1f, 0.17f, 1};

}  // namespace

// One skin with its number, price, saved unlock key and the page's names.
struct SkinsShop::Skin {
    int number;  // its value of saved "CurrentSkin"
    int price;
    const SavedKey& unlocked;
    ObjectRef SkinsShop::*panel;  // the panel field
    const ObjectName& panelName;  // the panel as Use looks for it
    const ObjectName& useUI;      // the panel's use control
    const ObjectName& checkmark;  // the panel's in-use mark
    const ObjectName& checkBtn;   // the list's in-use mark
    const ObjectName& useBtn;     // the list's use control
    void (SkinsShop::*useOp)();
    const OperationName& useOpName;
};

// The six skins, in the order SkinCheck walks them.
static const SkinsShop::Skin Skins[] = {
    {1, prices::Flames.coins, keys::FlamesUnlocked, &SkinsShop::FireUI, obj::FireUI, obj::FlameUseUI,
     obj::FlameCheckmark, obj::FlameCheckBtn, obj::FlameUseBtn, &SkinsShop::FlamesUse,
     operation<&SkinsShop::FlamesUse>()},
    {2, prices::Surf.coins, keys::SurfUnlocked, &SkinsShop::SurfUI, obj::SurferUI, obj::SurfUseUI, obj::SurfCheckmark,
     obj::SurfCheckBtn, obj::SurfUseBtn, &SkinsShop::SurfUse, operation<&SkinsShop::SurfUse>()},
    {3, prices::Retro.coins, keys::RetroUnlocked, &SkinsShop::RetroUI, obj::RetroUI, obj::RetroUseUI,
     obj::RetroCheckmark, obj::RetroCheckBtn, obj::RetroUseBtn, &SkinsShop::RetroUse,
     operation<&SkinsShop::RetroUse>()},
    {4, prices::Camo.coins, keys::CamoUnlocked, &SkinsShop::CamoUI, obj::CamoUI, obj::CamoUseUI, obj::CamoCheckmark,
     obj::CamoCheckBtn, obj::CamoUseBtn, &SkinsShop::CamoUse, operation<&SkinsShop::CamoUse>()},
    {5, prices::Star.coins, keys::StarUnlocked, &SkinsShop::StarUI, obj::StarUI, obj::StarUseUI, obj::StarCheckmark,
     obj::StarCheckBtn, obj::StarUseBtn, &SkinsShop::StarUse, operation<&SkinsShop::StarUse>()},
    {6, prices::Gamer.coins, keys::GamerUnlocked, &SkinsShop::GamerUI, obj::GamerUI, obj::GamerUseUI,
     obj::GamerCheckmark, obj::GamerCheckBtn, obj::GamerUseBtn, &SkinsShop::GamerUse,
     operation<&SkinsShop::GamerUse>()},
};

void SkinsShop::onSceneStart() {
    schedule<&SkinsShop::SkinCheck>(0);
    // By then the items shop has made the flying title ship.
    schedule<&SkinsShop::ApplySkin>(0.5);
}

void SkinsShop::view(const Skin& s) {
    if (GameObject* c = Cover.get()) c->activeSelf = true;
    if (GameObject* p = (this->*s.panel).get()) p->activeSelf = true;
    world().instantiate(tmpl::SpaceShipSound);
    if (store::getInt(keys::CurrentSkin) == s.number) {
        scene::hide(s.useUI);
        scene::show(s.checkmark, PanelControlScale);
        store::setInt(keys::SpaceShipEquipped, 0);
    } else if (store::getInt(s.unlocked) == 1) {
        scene::show(s.useUI, PanelControlScale);
        scene::hide(s.checkmark);
    }
}

// A skin already bought is only put on; a skin bought is put on at once.
void SkinsShop::buy(const Skin& s) {
    shared().TumboCoins = store::getInt(keys::TumboCoins);
    if (store::getInt(s.unlocked) == 1) {
        schedule(s.useOpName, 0);
        return;
    }
    if (!Wallet{shared().TumboCoins, tmpl::SoundGold}.buy({s.price, s.unlocked})) {
        if (GameObject* prompt = scene::find(obj::GoldPrompt)) anim = ObjectRef{prompt->name, prompt->id()};
        return;
    }
    scene::show(s.checkmark, PanelControlScale);
    if (GameObject* label = scene::find(obj::TumboCoinsTxt)) TumbocoinsTxt = ObjectRef{label->name, label->id()};
    schedule(s.useOpName, 0);
}

// Only a bought skin is put on, whatever control asked.
void SkinsShop::use(const Skin& s) {
    if (store::getInt(s.unlocked) != 1) return;
    if (scene::exists(s.panelName)) {
        scene::hide(s.useUI);
        scene::show(s.checkmark, PanelControlScale);
    }
    store::setInt(keys::SpaceShipEquipped, 0);
    store::setInt(keys::CurrentSkin, s.number);
    schedule<&SkinsShop::SkinCheck>(0);
    schedule<&SkinsShop::DefaultShip>(0);
}

void SkinsShop::FlamesView() { view(Skins[0]); }
void SkinsShop::SurfView() { view(Skins[1]); }
void SkinsShop::RetroView() { view(Skins[2]); }
void SkinsShop::CamoView() { view(Skins[3]); }
void SkinsShop::StarView() { view(Skins[4]); }
void SkinsShop::GamerView() { view(Skins[5]); }
void SkinsShop::FlamesBuy() { buy(Skins[0]); }
void SkinsShop::SurfBuy() { buy(Skins[1]); }
void SkinsShop::RetroBuy() { buy(Skins[2]); }
void SkinsShop::CamoBuy() { buy(Skins[3]); }
void SkinsShop::StarBuy() { buy(Skins[4]); }
void SkinsShop::GamerBuy() { buy(Skins[5]); }
void SkinsShop::FlamesUse() { use(Skins[0]); }
void SkinsShop::SurfUse() { use(Skins[1]); }
void SkinsShop::RetroUse() { use(Skins[2]); }
void SkinsShop::CamoUse() { use(Skins[3]); }
void SkinsShop::StarUse() { use(Skins[4]); }
void SkinsShop::GamerUse() { use(Skins[5]); }

void SkinsShop::SkinsClose() {
    if (GameObject* c = Cover.get()) c->activeSelf = false;
    for (const Skin& s : Skins)
        if (GameObject* p = (this->*s.panel).get()) p->activeSelf = false;
}

void SkinsShop::SetDefaultSkin() {
    store::setInt(keys::SpaceShipEquipped, 0);
    store::setInt(keys::CurrentSkin, 0);
    schedule<&SkinsShop::SkinCheck>(0);
}

// The marks follow the keys by themselves (shop/ShopMarks.h); this draws them
// all now.
void SkinsShop::SkinCheck() { shopmarks::refresh(); }

// The list's marks: a bought skin shows its use control, or its in-use mark
// while it is worn; a locked skin shows neither, only its price.
void showSkinMarks() {
    const int current = store::getInt(keys::CurrentSkin);
    for (const SkinsShop::Skin& s : Skins) {
        const bool bought = store::getInt(s.unlocked) == 1;
        shopmarks::showWhen(s.checkBtn, bought && current == s.number, ListInUseScale);
        shopmarks::showWhen(s.useBtn, bought && current != s.number, ListUseScale);
    }
}

// Dresses the title page's flying default ship; an upgraded ship has none.
void SkinsShop::ApplySkin() {
    const std::string* skin = title::skinPicture(store::getInt(keys::CurrentSkin));
    if (!skin) return;
    GameObject* ship = scene::find(tmpl::AstronautDude.clone());
    if (!ship) return;
    GameObject* image = title::shipImage(ship);
    ShipImage = ObjectRef{image->name, image->id()};
    ShipSprite = *skin;
    if (image->sprite) image->sprite->picture = ShipSprite;
}

// The ship page's marks follow the key.
void SkinsShop::DefaultShip() { store::setInt(keys::SpaceShipEquipped, 0); }

void SkinsShop::GoldPromptClose() {
    scene::hide(obj::GoldPrompt);
    scene::hide(obj::PromptCover);
}
