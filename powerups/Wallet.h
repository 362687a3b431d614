#pragma once
// The one way the game sells something for TumboCoins. The balance is judged
// on the saved coins, never on a working copy; a balance short of the price
// gets the not-enough-gold prompt and nothing changes; a sale saves what was
// bought and the new balance at once, shows the balance on the coin counter
// and plays the shop's purchase sound. Each shop adds only what its own page
// does after a sale.
#include "common/DataNames.h"
#include "common/SavedKeys.h"

class Wallet {
public:
    // What a sale keeps: one more unit of a stock, or an unlock flag set to 1.
    struct Item {
        int price;
        const SavedKey& key;
        int* stock = nullptr;  // the stock's working copy; null: `key` is an unlock flag
    };

    // `balance`: the shop's working copy of saved "TumboCoins"; `sound`: the
    // template its sales create.
    Wallet(int& balance, const TemplateName& sound) : balance_(balance), sound_(sound) {}

    // Loads the working copy; true when it covers `price`, else the prompt shows.
    bool covers(int price) const;

    // A sale on a title-screen page: false (prompt shown, nothing saved) when
    // the balance is short.
    bool buy(const Item& item) const;

    // A sale from a control offered only while the balance covers the price (in
    // a round): not judged again, and the balance never drops below 0. The
    // round's coin counter shows the round's own coins, so it is left alone.
    void buyOffered(const Item& item) const;

private:
    void keep(const Item& item) const;  // saves what was bought
    void pay(int price) const;          // takes the price from the saved balance

    int& balance_;
    const TemplateName& sound_;
};
