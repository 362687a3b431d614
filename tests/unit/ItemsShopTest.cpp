// The items shop where a script cannot look: the share on a system without a
// text-message handler, the app's pause state, and the free-gold due rule.
#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "platform/Animator.h"
#include "shop/FreeGold.h"
#include "shop/ItemsShop.h"

namespace {

class ItemsShopTest : public ::testing::Test {
protected:
    GameHost host{HostOptions{}};
    void SetUp() override {
        ASSERT_TRUE(host.load().empty());
        ASSERT_TRUE(host.loadScene("title"));
        host.frame();
    }
    ItemsShop& shop() {
        GameObject* o = host.world().find("ItemsShop");
        EXPECT_NE(o, nullptr);
        return *o->get<ItemsShop>();
    }
    GameObject* find(const char* name) { return host.world().find(name); }
};

// A desktop has no handler for "sms:": the share text goes to the clipboard,
// the note says so, and the free-gold clock starts all the same.
TEST_F(ItemsShopTest, ShareWithoutAComposerCopiesTheText) {
    for (bool composer : {true, false}) {
        SCOPED_TRACE(composer ? "with a composer" : "without one");
        host.prefs().setInt("Copied", 0);
        host.recordedUrls()->handlerPresent = composer;
        host.recordedClipboard()->copied.clear();
        host.fixedClock()->set(9, 30);
        ASSERT_TRUE(host.loadScene("title"));
        host.frame();
        ASSERT_TRUE(shop().invoke("CopyLink"));
        ASSERT_FALSE(host.recordedUrls()->opened.empty());
        EXPECT_EQ(host.recordedUrls()->opened.back().rfind("sms:?body=", 0), 0u);
        EXPECT_EQ(host.prefs().getInt("Copied"), 1);
        EXPECT_EQ(host.prefs().getInt("TenNow"), 9 * 60 + 30 + 20);
        GameObject* note = find("LinkCopiedTxt");
        ASSERT_NE(note, nullptr);
        if (composer) {
            EXPECT_TRUE(host.recordedClipboard()->copied.empty());
            EXPECT_EQ(note->localScale.x, 0);
            continue;
        }
        ASSERT_EQ(host.recordedClipboard()->copied.size(), 1u);
        EXPECT_EQ(host.recordedClipboard()->copied.back(), shop().shareText());
        EXPECT_EQ(shop().shareText(), "https://tumbo.org/ Download this game!");
        EXPECT_NE(note->localScale.x, 0) << "the note shows";
        // ... for a moment, and goes by itself
        for (int i = 0; i < 200; ++i) host.frame();
        EXPECT_EQ(note->localScale.x, 0);
    }
}

TEST_F(ItemsShopTest, AppPauseAndResumeAreRecorded) {
    EXPECT_FALSE(shop().isPaused);
    host.setAway(true);
    EXPECT_TRUE(shop().isPaused);
    host.setAway(false);
    EXPECT_FALSE(shop().isPaused);
}

TEST(FreeGoldDue, AtOrPastTheShareTimePlusTwentyMinutes) {
    const int day = dayNumber(2026, 3, 2);
    struct Case {
        int today, mins, tenNow, shareDay;
        bool due;
    };
    const Case cases[] = {
        {day, 624, 625, day, false},        // shared at 10:05, 10:24
        {day, 625, 625, day, true},         // 10:25
        {day + 1, 540, 625, day, true},     // 09:00 the next day
        {day, 1429, 1430, day, false},      // shared at 23:30, 23:49
        {day + 1, 495, 1430, day, true},    // 08:15 the next morning
        {day, 1439, 1450, day, false},      // shared at 23:50, 23:59
        {day + 1, 9, 1450, day, false},     // 00:09
        {day + 1, 10, 1450, day, true},     // 00:10
        {day + 2, 0, 1450, day, true},      // two days on
        {day, 1439, 1439, day, true},       // shared at 23:39: due at 23:59
        {day + 1, 0, 1440, day, true},      // shared at 23:40: due at midnight
        {day - 1, 1000, 1450, day, false},  // a clock put back before the share
        {day - 1, 1000, 625, day, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(freegold::due(c.today, c.mins, c.tenNow, c.shareDay), c.due)
            << "day +" << c.today - c.shareDay << " minute " << c.mins << ", due minute " << c.tenNow;
}

TEST(FreeGoldAddress, NoRecipientAndThePercentEncodedText) {
    EXPECT_EQ(freegold::shareAddress("https://a.b/c d!"), "sms:?body=https%3A%2F%2Fa.b%2Fc%20d%21");
}

}  // namespace
