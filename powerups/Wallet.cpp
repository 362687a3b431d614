#include "powerups/Wallet.h"

#include <string>

#include "common/Counters.h"
#include "common/SceneHelpers.h"
#include "common/Store.h"
#include "powerups/NotEnoughGold.h"

bool Wallet::covers(int price) const {
    balance_ = store::getInt(keys::TumboCoins);
    if (balance_ >= price) return true;
    showNotEnoughGoldPrompt();
    return false;
}

bool Wallet::buy(const Item& item) const {
    if (!covers(item.price)) return false;
    keep(item);
    pay(item.price);
    scene::setText(obj::TumboCoinsTxt, std::to_string(store::getInt(keys::TumboCoins)));
    world().instantiate(sound_);
    return true;
}

void Wallet::buyOffered(const Item& item) const {
    keep(item);
    pay(item.price);
    world().instantiate(sound_);
}

void Wallet::keep(const Item& item) const {
    if (!item.stock) {
        store::setInt(item.key, 1);
        return;
    }
    *item.stock = counters::add(store::getInt(item.key), 1);
    store::setInt(item.key, *item.stock);
}

void Wallet::pay(int price) const {
    balance_ = counters::add(store::getInt(keys::TumboCoins), -price);
    store::setInt(keys::TumboCoins, balance_);
}
