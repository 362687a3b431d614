#include "shop/ShipUpgrades.h"

#include <string>

#include "common/Prices.h"
#include "common/SavedKeys.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "common/TitleVisit.h"
#include "powerups/Wallet.h"
#include "shop/ItemsShop.h"
#include "shop/ShopMarks.h"

namespace {

constexpr Vec3 ShipButtonScale{0.5457442f, 0.7370389f, 1};
constexpr Vec3 DefaultCheckmarkScale{0.64821f, 0.53073f, 0};
constexpr Vec3 ShipPanelScale{1.078054f, 0.9117286f, 1};
constexpr Vec3 ShipCoverScale{1, 1, 1};
constexpr Vec3 AbilitySwitchScale{3.195099f, 3.562066f, 1};

// One upgrade of the ship upgrades page with the names and keys it uses.
struct Upgrade {
    int code;  // its value of saved "SpaceShipEquipped"
    const SavedKey& unlocked;
    const ObjectName& panel;
    const ObjectName& buyButton;
    const ObjectName& useButton;
    const ObjectName& checkMark;
    const TemplateName& flyingShip;
};

const Upgrade Shield{1,
                     keys::ShieldUnlocked,
                     obj::ShieldUI,
                     obj::FirstShieldBuyBtn,
                     obj::ShieldUseBtn,
                     obj::ShieldCheckBtn,
                     tmpl::ShieldShip};
const Upgrade Explode{2,
                      keys::ExplodeUnlocked,
                      obj::ExplodeUI,
                      obj::FirstExplodeBuyBtn,
                      obj::ExplodeUseBtn,
                      obj::ExplodeCheckBtn,
                      tmpl::ExplodeShip};
const Upgrade Gold{3,
                   keys::GoldShipUnlocked,
                   obj::GoldUIShip,
                   obj::FirstGoldBuyBtnShip,
                   obj::GoldUseBtnShip,
                   obj::GoldCheckBtnShip,
                   tmpl::GoldShip};

const Upgrade* const Upgrades[] = {&Shield, &Explode, &Gold};

bool panelOpen(const ObjectName& panel) {
    const GameObject* p = scene::find(panel);
    return p && p->localScale.x != 0;
}

// Opens an upgrade's panel unless another ship's panel is open.
void openPanel(const Upgrade& u) {
    for (const Upgrade* other : Upgrades)
        if (other != &u && panelOpen(other->panel)) return;
    scene::show(u.panel, ShipPanelScale);
    scene::show(obj::ShipCover, ShipCoverScale);
}

// Equips an unlocked upgrade: saved as the ship in use, the default ship's skin
// taken off (an upgraded ship wears none). A ship not unlocked is refused,
// whatever control asked. The page's marks follow the keys (shop/ShopMarks.h).
void equip(const Upgrade& u) {
    if (store::getInt(u.unlocked) != 1) return;
    store::setInt(keys::SpaceShipEquipped, u.code);
    store::setInt(keys::CurrentSkin, 0);
}

// Ships sell with the purchase sound "Coinpickup".
Wallet wallet() { return Wallet{ItemsShop::shared().TumboCoins, tmpl::Coinpickup}; }

// After a sale the upgrade's panel goes (its buy control goes with the page's
// marks). The panel's backdrop goes with the panel: left on, it would keep the
// page dimmed after the panel has gone.
void closePanel(const Upgrade& u) {
    scene::hide(u.panel);
    scene::hide(obj::ShipCover);
}

// A paid upgrade: false (prompt shown, nothing saved) when the balance is short.
bool buy(const Upgrade& u, int price) {
    if (!wallet().buy({price, u.unlocked})) return false;
    closePanel(u);
    return true;
}

// Shows the marks of one upgrade: its buy control while locked, then its
// equip control, or its check mark while it is the ship in use.
void showMarks(const Upgrade& u, int equipped) {
    const bool unlocked = store::getInt(u.unlocked) == 1;
    const bool inUse = unlocked && equipped == u.code;
    shopmarks::showWhen(u.buyButton, !unlocked, ShipButtonScale);
    shopmarks::showWhen(u.useButton, unlocked && !inUse, ShipButtonScale);
    shopmarks::showWhen(u.checkMark, inUse, ShipButtonScale);
}

// An ability switch shows, once its ship is bought, the control that flips it.
void showSwitch(const SavedKey& unlocked, const SavedKey& disabled, const ObjectName& offControl,
                const ObjectName& onControl) {
    const bool bought = store::getInt(unlocked) == 1;
    const bool off = store::getInt(disabled) == 1;
    shopmarks::showWhen(offControl, bought && !off, AbilitySwitchScale);
    shopmarks::showWhen(onControl, bought && off, AbilitySwitchScale);
}

}  // namespace

void ItemsShop::FirstShieldShipBuy() { openPanel(Shield); }
void ItemsShop::FirstExplodeShipBuy() { openPanel(Explode); }
void ItemsShop::FirstGoldShipBuyShipScreen() { openPanel(Gold); }

// A bought ability starts switched on; the page's switch can turn it off.
void ItemsShop::ShieldShipBuyFinal() {
    if (!buy(Shield, prices::ShieldShip.coins)) return;
    equip(Shield);
    store::setInt(keys::ShieldDisabled, 0);
}

void ItemsShop::ExplodeShipBuyFinal() {
    if (!buy(Explode, prices::ExplodeShip.coins)) return;
    equip(Explode);
    store::setInt(keys::ExplodeDisabled, 0);
}

// The gold ship is free; a negative balance (which no purchase leaves) still
// refuses it.
void ItemsShop::GoldShipBuyFinal() {
    if (store::getInt(keys::TumboCoins) < 0) return;
    store::setInt(Gold.unlocked, 1);
    closePanel(Gold);
    world().instantiate(tmpl::Coinpickup);
    equip(Gold);
}

void ItemsShop::SheildUse() { equip(Shield); }
void ItemsShop::ExplodeUse() { equip(Explode); }
void ItemsShop::GoldUse() { equip(Gold); }

// The default ship keeps the player's skin: "CurrentSkin" is left as it is.
void ItemsShop::DefaultShip() { store::setInt(keys::SpaceShipEquipped, 0); }

// The page's marks come from shipshop::showMarks; the set-up only makes the
// flying title ship of an equipped upgrade.
void shipshop::setUpShipSection(ItemsShop& shop) {
    const int equipped = store::getInt(keys::SpaceShipEquipped);
    for (const Upgrade* u : Upgrades) {
        if (store::getInt(u->unlocked) != 1 || equipped != u->code || TitleVisit::shared().onlyonce != 0) continue;
        shop.PurplePlanet = TemplateRef{u->flyingShip};
        if (GameObject* made = world().instantiate(u->flyingShip)) shop.projectile = ObjectRef{made->name, made->id()};
        TitleVisit::shared().onlyonce = 1;
    }
}

void shipshop::showMarks() {
    const int equipped = store::getInt(keys::SpaceShipEquipped);
    for (const Upgrade* u : Upgrades) showMarks(*u, equipped);
    shopmarks::showWhen(obj::Default_Checkmark, equipped < Shield.code || equipped > Gold.code, DefaultCheckmarkScale);
    showSwitch(keys::ShieldUnlocked, keys::ShieldDisabled, obj::DisableShipShield, obj::EnableShipShield);
    showSwitch(keys::ExplodeUnlocked, keys::ExplodeDisabled, obj::DisableShipExplode, obj::EnableShipExplode);
}

void shipshop::registerShipOperations(TypeBuilder<ItemsShop>& shop) {
    shop.op<&ItemsShop::FirstShieldShipBuy>("FirstShieldShipBuy")
        .op<&ItemsShop::FirstExplodeShipBuy>("FirstExplodeShipBuy")
        .op<&ItemsShop::FirstGoldShipBuyShipScreen>("FirstGoldShipBuyShipScreen")
        .op<&ItemsShop::ShieldShipBuyFinal>("ShieldShipBuyFinal")
        .op<&ItemsShop::ExplodeShipBuyFinal>("ExplodeShipBuyFinal")
        .op<&ItemsShop::GoldShipBuyFinal>("GoldShipBuyFinal")
        .op<&ItemsShop::SheildUse>("SheildUse")
        .op<&ItemsShop::ExplodeUse>("ExplodeUse")
        .op<&ItemsShop::GoldUse>("GoldUse")
        .op<&ItemsShop::DefaultShip>("DefaultShip");
}
