// Buying power-ups on the real game data: the items page's price check, the
// mission-complete screen's buy button that goes once the coins run short, and
// the menu's stock display.
#include <gtest/gtest.h>

#include <string>

#include "app/GameHost.h"
#include "powerups/PowerUI.h"

namespace {

// Ties one power-up to its prefs key, its price and the scene objects that show or sell it. The
// object names follow no single pattern (the slow one shows its stock in HourGlassValue), so they
// are listed rather than built from the name. The price and its text are separate fields and have
// to be changed together.
struct Goods {
    const char* name;
    const char* stockKey;
    int price;
    const char* priceText;
    const char* missionBtn;
    const char* itemsLabel;
    const char* amountLabel;
    const char* buyBadge;
};
const Goods Bomb{"Bomb", "Bombs", 100, "- 100", "MissionBombBuyBtn", "BombValue", "BombAmount", "BombBuyBtn"};
const Goods Slow{"Slow", "Slows", 125, "- 125", "MissionSlowBuyBtn", "HourGlassValue", "SlowAmount", "SlowBuyBtn"};
const Goods Repel{"Repel", "Repels", 150, "- 150", "MissionRepelBuyBtn", "RepelValue", "RepelAmount", "RepelBuyBtn"};
const Goods Skip{"Skip", "Skips", 350, "- 350", "MissionSkipBuyBtn", "SkipValue", "SkipAmount", "SkipBuyBtn"};
const Goods* const AllGoods[] = {&Bomb, &Slow, &Repel, &Skip};

class PowerUpPurchase : public ::testing::Test {
protected:
    GameHost host{HostOptions{}};

    void SetUp() override { ASSERT_TRUE(host.load().empty()); }

    GameObject* find(const std::string& name) { return host.world().find(name); }
    // Hidden means an x scale of 0 here, not a missing object. An absent object also counts as not
    // shown, so a false result alone does not prove that the object exists.
    bool shown(const std::string& name) {
        const GameObject* o = find(name);
        return o && o->localScale.x != 0;
    }
    std::string text(const std::string& name) {
        const GameObject* o = find(name);
        return o && o->label ? o->label->text : "<none>";
    }
    // The -1 default keeps a key that was never written apart from a stock or balance of 0.
    int pref(const std::string& key) { return host.prefs().getInt(key, -1); }
    // The named object must carry a PowerUI. A failed assertion here leaves only this helper; the
    // calling test goes on to its own checks.
    void run(const std::string& object, const std::string& op) {
        ASSERT_NE(find(object), nullptr) << object;
        ASSERT_TRUE(find(object)->get<PowerUI>()->invoke(op)) << op;
    }
};

TEST_F(PowerUpPurchase, ItemsPageBuysOnlyWhileTheCoinsCoverThePrice) {
    for (const Goods* g : AllGoods) {
        // Walks over the edge of the price. For the bomb, 99 coins buy nothing and stay 99, 100
        // leave 0, and 101 leave 1.
        for (int coins : {g->price - 1, g->price, g->price + 1}) {
            SCOPED_TRACE(std::string(g->name) + " with " + std::to_string(coins));
            host.prefs().setInt("TumboCoins", coins);
            host.prefs().setInt(g->stockKey, 4);
            ASSERT_TRUE(host.loadScene("title"));
            run(std::string(g->name) + "UI", std::string(g->name) + "BuyTitle");
            bool affordable = coins >= g->price;
            // A refusal must leave both coins and stock as they were; a purchase changes both by
            // exactly one unit's worth.
            EXPECT_EQ(pref("TumboCoins"), affordable ? coins - g->price : coins);
            EXPECT_EQ(pref(g->stockKey), affordable ? 5 : 4);
            EXPECT_EQ(shown("GoldPrompt"), !affordable);
            EXPECT_EQ(shown("PromptCover"), !affordable);
            EXPECT_EQ(shown("GoldStatusTxt"), affordable);
            if (affordable) {
                EXPECT_EQ(text(g->itemsLabel), "5");
                EXPECT_EQ(text("TumboCoinsTxt"), std::to_string(coins - g->price));
                EXPECT_EQ(text("GoldStatusTxt"), g->priceText);
                EXPECT_NE(find("BuyCoinAnim(Clone)"), nullptr);
                EXPECT_NE(find("BuyItemAnim(Clone)"), nullptr);
            }
        }
    }
}

// Each case buys once on the mission-complete screen with twice the price,
// less `shortBy`: one coin short of a second purchase hides the button.
TEST_F(PowerUpPurchase, MissionScreenButtonGoesWhenTheNextOneIsUnaffordable) {
    for (const Goods* g : AllGoods) {
        for (int shortBy : {0, 1}) {
            SCOPED_TRACE(std::string(g->name) + (shortBy ? ", one coin short of another" : ", enough for another"));
            host.prefs().setInt("TutorialCheck", 1);
            // For the slow power-up, 250 coins leave 125 after one purchase, which still covers
            // another, so the button stays. Starting from 249 leaves 124 and the button goes.
            host.prefs().setInt("TumboCoins", 2 * g->price - shortBy);
            host.prefs().setInt(g->stockKey, 0);
            ASSERT_TRUE(host.loadScene("game"));
            host.frame();
            find("missioncompleteTxt")->show({0.4f, 0.4f, 1});
            find(g->missionBtn)->show({0.165f, 0.192f, 0});
            // One purchase takes two operations on the same button. The checks below make sure
            // that the pair together takes the price once and adds one unit, not two.
            run(g->missionBtn, std::string(g->name) + "Buy");
            run(g->missionBtn, std::string(g->name) + "BuyMission");
            EXPECT_EQ(pref("TumboCoins"), g->price - shortBy);
            EXPECT_EQ(pref(g->stockKey), 1);
            EXPECT_EQ(shown(g->missionBtn), shortBy == 0);
            EXPECT_EQ(text("GoldStatusTxt"), g->priceText);
            // Nothing is used on this screen, and the round stays held by it.
            host.frame();
            host.frame();
            EXPECT_EQ(pref(g->stockKey), 1);
        }
    }
}

TEST_F(PowerUpPurchase, MenuShowsTheStockOrTheBuyBadge) {
    for (int stock : {0, 1, 3}) {
        SCOPED_TRACE("stock " + std::to_string(stock));
        host.prefs().setInt("TutorialCheck", 1);
        for (const Goods* g : AllGoods) host.prefs().setInt(g->stockKey, stock);
        ASSERT_TRUE(host.loadScene("game"));
        host.frame();
        ASSERT_NE(host.world().instantiate("PowerUI"), nullptr);
        for (const Goods* g : AllGoods) {
            // Exactly one of the two objects may be visible for each power-up: the amount from one
            // unit up, the badge at zero. The amount's text is compared only while it is visible.
            EXPECT_EQ(shown(g->amountLabel), stock > 0) << g->amountLabel;
            EXPECT_EQ(shown(g->buyBadge), stock == 0) << g->buyBadge;
            if (stock > 0) {
                EXPECT_EQ(text(g->amountLabel), std::to_string(stock));
            }
        }
    }
}

}  // namespace
