#include "shop/ShipUpgrades.h"

#include <string>

#include "powerups/NotEnoughGold.h"
#include "round/SavedKeys.h"
#include "round/SceneHelpers.h"
#include "round/Store.h"
#include "shop/ItemsShop.h"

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

// The equip button gives way to the check mark.
void markEquipped(const Upgrade& u) {
    scene::hide(u.useButton);
    scene::show(u.checkMark, ShipButtonScale);
}

// Every other unlocked upgrade loses its check mark and offers its equip button.
void releaseOthers(const Upgrade& equipped) {
    for (const Upgrade* other : Upgrades) {
        if (other == &equipped || store::getInt(other->unlocked) != 1) continue;
        scene::hide(other->checkMark);
        scene::show(other->useButton, ShipButtonScale);
    }
}

// Equips an upgrade: saved as the ship in use, its check mark shown, the
// default ship's skin taken off (an upgraded ship wears none).
void equip(const Upgrade& u) {
    store::setInt(keys::SpaceShipEquipped, u.code);
    markEquipped(u);
    scene::hide(obj::Default_Checkmark);
    store::setInt(keys::CurrentSkin, 0);
    releaseOthers(u);
}

// The end of a purchase: the upgrade stays unlocked, its buy button and panel
// go, and the purchase sound plays. The panel's backdrop goes with the panel:
// left on, it would keep the page dimmed after the panel has gone.
void unlock(const Upgrade& u) {
    store::setInt(u.unlocked, 1);
    scene::hide(u.buyButton);
    scene::hide(u.panel);
    scene::hide(obj::ShipCover);
    world().instantiate(tmpl::Coinpickup);
}

// A paid upgrade, judged and charged on the saved balance only. Returns false
// (prompt shown, nothing saved) when the balance is short.
bool pay(int price) {
    const int coins = store::getInt(keys::TumboCoins);
    if (coins < price) {
        showNotEnoughGoldPrompt();
        return false;
    }
    ItemsShop::TumboCoins = coins - price;
    store::setInt(keys::TumboCoins, ItemsShop::TumboCoins);
    scene::setText(obj::TumboCoinsTxt, std::to_string(store::getInt(keys::TumboCoins)));
    return true;
}

// A bought ability starts switched on; the page's switch can turn it off.
void switchOn(const ObjectName& onSwitch, const SavedKey& disabled) {
    scene::show(onSwitch, AbilitySwitchScale);
    store::setInt(disabled, 0);
}

}  // namespace

void ItemsShop::FirstShieldShipBuy() { openPanel(Shield); }
void ItemsShop::FirstExplodeShipBuy() { openPanel(Explode); }
void ItemsShop::FirstGoldShipBuyShipScreen() { openPanel(Gold); }

void ItemsShop::ShieldShipBuyFinal() {
    if (!pay(shipshop::ShieldPrice)) return;
    unlock(Shield);
    store::setInt(keys::SpaceShipEquipped, Shield.code);
    markEquipped(Shield);
    scene::hide(obj::Default_Checkmark);
    store::setInt(keys::CurrentSkin, 0);
    switchOn(obj::DisableShipShield, keys::ShieldDisabled);
    releaseOthers(Shield);
}

void ItemsShop::ExplodeShipBuyFinal() {
    if (!pay(shipshop::ExplodePrice)) return;
    unlock(Explode);
    store::setInt(keys::SpaceShipEquipped, Explode.code);
    markEquipped(Explode);
    scene::hide(obj::Default_Checkmark);
    store::setInt(keys::CurrentSkin, 0);
    switchOn(obj::DisableShipExplode, keys::ExplodeDisabled);
    releaseOthers(Explode);
}

// The gold ship is free; a negative balance (which no purchase leaves) still
// refuses it.
void ItemsShop::GoldShipBuyFinal() {
    if (store::getInt(keys::TumboCoins) < 0) return;
    unlock(Gold);
    equip(Gold);
}

void ItemsShop::SheildUse() { equip(Shield); }
void ItemsShop::ExplodeUse() { equip(Explode); }
void ItemsShop::GoldUse() { equip(Gold); }

// The default ship keeps the player's skin: "CurrentSkin" is left as it is.
void ItemsShop::DefaultShip() {
    scene::show(obj::Default_Checkmark, DefaultCheckmarkScale);
    store::setInt(keys::SpaceShipEquipped, 0);
    for (const Upgrade* u : Upgrades) {
        if (store::getInt(u->unlocked) != 1) continue;
        scene::hide(u->checkMark);
        scene::show(u->useButton, ShipButtonScale);
    }
}

void shipshop::setUpShipSection(ItemsShop& shop) {
    const int equipped = store::getInt(keys::SpaceShipEquipped);
    for (const Upgrade* u : Upgrades) {
        if (store::getInt(u->unlocked) != 1) {
            scene::show(u->buyButton, ShipButtonScale);
            scene::hide(u->useButton);
            scene::hide(u->checkMark);
            continue;
        }
        scene::hide(u->buyButton);
        if (equipped == u->code) {
            if (ItemsShop::onlyonce == 0) {
                shop.PurplePlanet = TemplateRef{u->flyingShip};
                if (GameObject* made = world().instantiate(u->flyingShip))
                    shop.projectile = ObjectRef{made->name, made->id()};
                ItemsShop::onlyonce = 1;
            }
            markEquipped(*u);
        } else {
            scene::show(u->useButton, ShipButtonScale);
            scene::hide(u->checkMark);
        }
    }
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
