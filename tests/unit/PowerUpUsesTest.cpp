// Pressing a power-up on the real game data: whether a unit is spent, the buy
// panel is offered, the mission screen's buy button is shown or the player is
// told there is not enough gold, by stock, balance and what is on screen.
#include <gtest/gtest.h>

#include <string>

#include "app/GameHost.h"
#include "powerups/PowerUI.h"
#include "round/Appear.h"

namespace {

// The situations a press can meet. startRound turns each into game state: Play needs nothing
// extra, the next two put an object on screen, and the last one clears a pref.
enum class Screen { Play, MissionComplete, ContinueOffer, GuidedRoundUnfinished };

// The operation a menu press invokes and what it may touch: the stock it spends, the panel it may
// open and the mission screen button it may show.
struct PowerUp {
    const char* op;
    const char* stockKey;
    const char* buyPanel;
    const char* missionBtn;
};
const PowerUp Bomb{"BombUse", "Bombs", "BombUI", "MissionBombBuyBtn"};
const PowerUp Slow{"SlowUse", "Slows", "SlowUI", "MissionSlowBuyBtn"};
const PowerUp Repel{"RepelUse", "Repels", "RepelUI", "MissionRepelBuyBtn"};
const PowerUp Skip{"SkipUse", "Skips", "SkipUI", "MissionSkipBuyBtn"};

class PowerUpPress : public ::testing::Test {
protected:
    GameHost host{HostOptions{}};
    GameObject* menu = nullptr;

    void SetUp() override { ASSERT_TRUE(host.load().empty()); }

    void startRound(Screen screen, int stopPlanets) {
        host.prefs().setInt("TutorialCheck", 1);
        ASSERT_TRUE(host.loadScene("game"));
        host.frame();
        menu = host.world().instantiate("PowerUI");
        ASSERT_NE(menu, nullptr);
        if (screen == Screen::MissionComplete) host.world().find("missioncompleteTxt")->show({0.4f, 0.4f, 1});
        if (screen == Screen::ContinueOffer) host.world().instantiate("ShopHearts");
        if (screen == Screen::GuidedRoundUnfinished) host.prefs().setInt("TutorialCheck", 0);
        roundState().StopPlanets = stopPlanets;
    }
    bool shown(const char* name) {
        const GameObject* o = host.world().find(name);
        return o && o->localScale.x != 0;
    }
    size_t notEnoughGoldTexts() { return host.world().findAll("NotEnoughGoldTxt(Clone)").size(); }
};

TEST_F(PowerUpPress, SpendsOffersOrRefusesByStockBalanceAndScreen) {
    struct Case {
        const char* what;
        // A reference is enough because the power-ups are constants that outlive the table.
        const PowerUp& powerUp;
        Screen screen;
        int stock, coins, stopPlanets;
        int stockAfter;
        bool panel, missionBtn;
        size_t texts;
    };
    // The columns after the screen are stock, coins and StopPlanets going in, then stock, panel,
    // mission button and text count coming out. Prices are tested in pairs around the edge: 125
    // and 124 coins for the slow one, 150 and 149 for the repel, 350 and 349 for skip.
    const Case cases[] = {
        {"a unit in stock is spent without coins", Bomb, Screen::Play, 2, 0, 1, 1, false, false, 0},
        {"the last slow time is spent", Slow, Screen::Play, 1, 0, 1, 0, false, false, 0},
        {"no stock, the price in hand: the buy panel", Slow, Screen::Play, 0, 125, 0, 0, true, false, 0},
        {"no stock, one coin short of a slow time", Slow, Screen::Play, 0, 124, 0, 0, false, false, 1},
        {"no stock, the repel's price in hand", Repel, Screen::Play, 0, 150, 0, 0, true, false, 0},
        {"no stock, one coin short of a repel", Repel, Screen::Play, 0, 149, 0, 0, false, false, 1},
        {"a menu holds the round: no panel", Bomb, Screen::Play, 0, 500, 1, 0, false, false, 0},
        {"skip refused twice over leaves one text", Skip, Screen::Play, 0, 349, 0, 0, false, false, 1},
        {"skip refused even over the continue offer", Skip, Screen::ContinueOffer, 0, 0, 0, 0, false, false, 1},
        {"the continue offer: a bomb does nothing", Bomb, Screen::ContinueOffer, 3, 0, 0, 3, false, false, 0},
        {"the continue offer: no text for a bomb", Bomb, Screen::ContinueOffer, 0, 0, 0, 0, false, false, 0},
        {"guided round not finished: nothing spent", Slow, Screen::GuidedRoundUnfinished, 3, 0, 0, 3, false, false, 0},
        {"mission screen: the buy button, stock kept", Slow, Screen::MissionComplete, 2, 125, 1, 2, false, true, 0},
        {"mission screen: skip at 350 coins", Skip, Screen::MissionComplete, 5, 350, 1, 5, false, true, 0},
        {"mission screen: skip at 349 coins", Skip, Screen::MissionComplete, 5, 349, 1, 5, false, false, 1},
        {"mission screen: repel one coin short", Repel, Screen::MissionComplete, 0, 149, 1, 0, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startRound(c.screen, c.stopPlanets);
        // Written after the menu exists, so the press has to go by the current prefs and not by
        // values from when the menu was made.
        host.prefs().setInt(c.powerUp.stockKey, c.stock);
        host.prefs().setInt("TumboCoins", c.coins);
        ASSERT_TRUE(menu->get<PowerUI>()->invoke(c.powerUp.op));
        host.frame();
        EXPECT_EQ(host.prefs().getInt(c.powerUp.stockKey, -1), c.stockAfter);
        // The balance stays the same in every case: a press may offer a purchase but does not make
        // one.
        EXPECT_EQ(host.prefs().getInt("TumboCoins", -1), c.coins);
        EXPECT_EQ(shown(c.powerUp.buyPanel), c.panel);
        EXPECT_EQ(shown(c.powerUp.missionBtn), c.missionBtn);
        EXPECT_EQ(notEnoughGoldTexts(), c.texts);
    }
}

TEST_F(PowerUpPress, TheMissionScreenShowsOnlyThePressedPowerUpsBuyButton) {
    startRound(Screen::MissionComplete, 1);
    host.prefs().setInt("TumboCoins", 1000);
    // The presses follow each other on one screen without a reload, so each must also hide the
    // button the previous one showed. With 1000 coins, even skip at 350 is affordable.
    for (const PowerUp* p : {&Bomb, &Slow, &Repel, &Skip}) {
        SCOPED_TRACE(p->op);
        menu->get<PowerUI>()->invoke(p->op);
        for (const PowerUp* other : {&Bomb, &Slow, &Repel, &Skip})
            EXPECT_EQ(shown(other->missionBtn), other == p) << other->missionBtn;
    }
}

TEST_F(PowerUpPress, ARepelInForceIsNeitherSpentNorOffered) {
    for (int stock : {0, 2}) {
        SCOPED_TRACE("repels in stock: " + std::to_string(stock));
        startRound(Screen::Play, 0);
        roundState().AlienRepel = 1;
        host.prefs().setInt("Repels", stock);
        host.prefs().setInt("TumboCoins", 1000);
        menu->get<PowerUI>()->invoke("RepelUse");
        host.frame();
        EXPECT_EQ(host.prefs().getInt("Repels", -1), stock);
        EXPECT_FALSE(shown("RepelUI"));
        EXPECT_EQ(notEnoughGoldTexts(), 0u);
    }
}

}  // namespace
