// The game-over screen's double-coins offer: the amount it offers is the
// amount it pays, and after the payment the screen shows the round's new
// total and says what was added.
#include <gtest/gtest.h>

#include <string>

#include "app/GameHost.h"
#include "round/Appear.h"
#include "tests/unit/RoundFixture.h"

namespace {

class DoubleCoins : public RoundFixture {
protected:
    std::string text(const char* name) {
        GameObject* o = host.world().find(name);
        return o && o->label ? o->label->text : std::string("no label \"") + name + "\"";
    }
    Appear* roundController() {
        for (GameObject* o : host.world().objects())
            if (Appear* a = o->get<Appear>(); a && a->roundController) return a;
        return nullptr;
    }
    // A round lost with `coins` of its own, straight to the game-over screen.
    void gameOverWith(int coins) {
        ASSERT_TRUE(host.loadScene("game"));
        host.frame();
        host.video().readyAnswer = true;
        host.prefs().setInt("TumboCoins", 1000);
        roundState().ThisRoundCoins = coins;
        Appear* round = roundController();
        ASSERT_NE(round, nullptr);
        ASSERT_TRUE(round->invoke("GameOver"));
        ASSERT_TRUE(round->invoke("EndTimerDone"));
        host.frame();
    }
    void watchTheVideo() {
        GameObject* box = host.world().find("DoubleCoinsOuterbtn");
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->get<Appear>()->invoke("PlayRewardedVideo"));
        ASSERT_TRUE(host.video().endVideo(VideoResult::Finished));
        host.frame();
    }
};

TEST_F(DoubleCoins, OffersWhatItPaysThenShowsTheNewTotal) {
    struct Case {
        int roundCoins;
        const char* offer;
        int totalAfter;  // the saved coins, 1000 before
        const char* label;
        const char* confirmation;
    };
    const Case cases[] = {
        {20, "+ 70 Coins", 1070, "90  Coins", "+ 70 Coins added"},
        {49, "+ 99 Coins", 1099, "148  Coins", "+ 99 Coins added"},
        {50, "+ 100 Coins", 1100, "150  Coins", "+ 100 Coins added"},
        {51, "+ 51 Coins", 1051, "102  Coins", "+ 51 Coins added"},
        {0, "+ 50 Coins", 1050, "50  Coins", "+ 50 Coins added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("round coins " + std::to_string(c.roundCoins));
        gameOverWith(c.roundCoins);
        EXPECT_EQ(text("GameOverCoinsDouble"), c.offer);
        EXPECT_EQ(text("DoubleCoinsTitle"), "Double your coins");
        watchTheVideo();
        EXPECT_EQ(host.prefs().getInt("TumboCoins"), c.totalAfter);
        EXPECT_EQ(text("GameOverCoins"), c.label);
        EXPECT_EQ(text("GameOverCoinsDouble"), c.confirmation);
        EXPECT_EQ(text("DoubleCoinsTitle"), "Coins doubled!");
    }
}

// The gold ship counts the round's coins twice 2.3 s into the screen; the offer
// then pays for the doubled coins, and a payment made before keeps its share.
TEST_F(DoubleCoins, GoldShipBonusBeforeOrAfterThePayment) {
    host.prefs().setInt("GoldShipUnlocked", 1);
    gameOverWith(30);
    EXPECT_EQ(text("GameOverCoinsDouble"), "+ 80 Coins");
    for (int i = 0; i < 150; ++i) host.frame();
    EXPECT_EQ(text("GameOverCoins"), "60 coins");
    EXPECT_EQ(text("GameOverCoinsDouble"), "+ 60 Coins");
    watchTheVideo();
    // 1000, the gold ship's 30, the video's 60
    EXPECT_EQ(host.prefs().getInt("TumboCoins"), 1090);
    EXPECT_EQ(text("GameOverCoins"), "120  Coins");

    gameOverWith(30);
    watchTheVideo();
    EXPECT_EQ(host.prefs().getInt("TumboCoins"), 1110);
    EXPECT_EQ(text("GameOverCoins"), "110  Coins");
    for (int i = 0; i < 150; ++i) host.frame();
    EXPECT_EQ(text("GameOverCoins"), "140 coins");
    EXPECT_EQ(text("GameOverCoinsDouble"), "+ 80 Coins added");
}

}  // namespace
