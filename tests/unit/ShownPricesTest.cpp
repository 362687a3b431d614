// Every price the player reads is the price a purchase takes. For each thing
// on sale, on every page that sells it, the price labels show the number
// written here; buying it with exactly that many coins takes them all, and
// with one coin fewer buys nothing and takes nothing; the controls that dim
// while the balance cannot pay are bright at the price and dim one coin short.
// The controls are pressed through their bindings, as a press runs them.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameHost.h"

namespace {

// A step before the labels are read: press a control, make a template (as the
// game makes it: the menu, the buy-back button, the continue offer), or run a
// round-controller operation and let 1.5 s pass.
struct Step {
    enum Kind { Press, Make, Round } kind;
    const char* name;
};

struct Label {
    const char* object;
    const char* text;  // what the player reads
};

struct Sale {
    const char* what;
    const char* scene;
    int price;  // the number the player reads
    std::vector<Step> steps;
    std::vector<Label> labels;
    std::vector<const char*> dimmed;  // dim while the balance is short
    const char* buy;                  // the control that buys, where it is offered
    const char* key;                  // the saved flag or stock that shows the sale; "" for none
};

const std::vector<Sale> Sales = {
    // title screen: the skins page
    {"Flames",
     "title",
     200,
     {{Step::Press, "FlamesSkinBtn"}},
     {{"FlamesPrice", "200"}, {"FireUI BuyBtn Label", "Buy 200"}},
     {"FireUI BuyBtn"},
     "FireUI BuyBtn",
     "FlamesUnlocked"},
    {"Surf",
     "title",
     1500,
     {{Step::Press, "SurfSkinBtn"}},
     {{"SurfPrice", "1500"}, {"SurferUI BuyBtn Label", "Buy 1500"}},
     {"SurferUI BuyBtn"},
     "SurferUI BuyBtn",
     "SurfUnlocked"},
    {"Retro",
     "title",
     2200,
     {{Step::Press, "RetroSkinBtn"}},
     {{"RetroPrice", "2200"}, {"RetroUI BuyBtn Label", "Buy 2200"}},
     {"RetroUI BuyBtn"},
     "RetroUI BuyBtn",
     "RetroUnlocked"},
    {"Camo",
     "title",
     4500,
     {{Step::Press, "CamoSkinBtn"}},
     {{"CamoPrice", "4500"}, {"CamoUI BuyBtn Label", "Buy 4500"}},
     {"CamoUI BuyBtn"},
     "CamoUI BuyBtn",
     "CamoUnlocked"},
    {"Star",
     "title",
     9500,
     {{Step::Press, "StarSkinBtn"}},
     {{"StarPrice", "9500"}, {"StarUI BuyBtn Label", "Buy 9500"}},
     {"StarUI BuyBtn"},
     "StarUI BuyBtn",
     "StarUnlocked"},
    {"Gamer",
     "title",
     15000,
     {{Step::Press, "GamerSkinBtn"}},
     {{"GamerPrice", "15000"}, {"GamerUI BuyBtn Label", "Buy 15000"}},
     {"GamerUI BuyBtn"},
     "GamerUI BuyBtn",
     "GamerUnlocked"},
    // the trails page: the buy control opens the confirm, which pays
    {"bronze trail",
     "title",
     1000,
     {{Step::Press, "BronzeBuyBtn"}},
     {{"BronzeBuyBtn Label", "1000"}},
     {"BronzeBuyBtn", "BronzeFinalBuy"},
     "BronzeFinalBuy",
     "BronzeUnlocked"},
    {"silver trail",
     "title",
     2000,
     {{Step::Press, "SilverBuyBtn"}},
     {{"SilverBuyBtn Label", "2000"}},
     {"SilverBuyBtn", "SilverFinalBuy"},
     "SilverFinalBuy",
     "SilverUnlocked"},
    {"gold trail",
     "title",
     3000,
     {{Step::Press, "GoldBuyBtn"}},
     {{"GoldBuyBtn Label", "3000"}},
     {"GoldBuyBtn", "GoldFinalBuy"},
     "GoldFinalBuy",
     "GoldTrailUnlocked"},
    {"rainbow trail",
     "title",
     5000,
     {{Step::Press, "RainbowBuyBtn"}},
     {{"RainbowBuyBtn Label", "5000"}},
     {"RainbowBuyBtn", "RainbowFinalBuy"},
     "RainbowFinalBuy",
     "RainbowUnlocked"},
    // the ship upgrades page
    {"shield ship",
     "title",
     8000,
     {{Step::Press, "FirstShieldBuyBtn"}},
     {{"FirstShieldBuyBtn Label", "8000"}, {"ShieldUI BuyBtn Label", "Buy 8000"}},
     {"FirstShieldBuyBtn", "ShieldUI BuyBtn"},
     "ShieldUI BuyBtn",
     "ShieldUnlocked"},
    {"explode ship",
     "title",
     11500,
     {{Step::Press, "FirstExplodeBuyBtn"}},
     {{"FirstExplodeBuyBtn Label", "11500"}, {"ExplodeUI BuyBtn Label", "Buy 11500"}},
     {"FirstExplodeBuyBtn", "ExplodeUI BuyBtn"},
     "ExplodeUI BuyBtn",
     "ExplodeUnlocked"},
    // the items page
    {"bomb, items page",
     "title",
     100,
     {{Step::Press, "ItemsBombBtn"}},
     {{"ItemsBombPrice", "100"}, {"BombUIPrice", "100"}},
     {},
     "BombUIBuyBtn",
     "Bombs"},
    {"slow time, items page",
     "title",
     125,
     {{Step::Press, "ItemsSlowBtn"}},
     {{"ItemsSlowPrice", "125"}, {"SlowUIPrice", "125"}},
     {},
     "SlowUIBuyBtn",
     "Slows"},
    {"repel, items page",
     "title",
     150,
     {{Step::Press, "ItemsRepelBtn"}},
     {{"ItemsRepelPrice", "150"}, {"RepelUIPrice", "150"}},
     {},
     "RepelUIBuyBtn",
     "Repels"},
    {"skip, items page",
     "title",
     350,
     {{Step::Press, "ItemsSkipBtn"}},
     {{"ItemsSkipPrice", "350"}, {"SkipUIPrice", "350"}},
     {},
     "SkipUIBuyBtn",
     "Skips"},
    // in a round: the power-up menu offers a power-up's panel (with none in
    // stock) only to a player who can pay; the unit bought is used at once
    {"bomb, power-up menu",
     "game",
     100,
     {{Step::Make, "PowerUI"}, {Step::Press, "Outer Bomb"}},
     {{"BombPrice", "100"}, {"BombUIPrice", "100"}},
     {},
     "BombUIBuyBtn",
     ""},
    {"slow time, power-up menu",
     "game",
     125,
     {{Step::Make, "PowerUI"}, {Step::Press, "Outer HourGlass BTN"}},
     {{"SlowPrice", "125"}, {"SlowUIPrice", "125"}},
     {},
     "SlowUIBuyBtn",
     ""},
    {"repel, power-up menu",
     "game",
     150,
     {{Step::Make, "PowerUI"}, {Step::Press, "Outer Alien"}},
     {{"RepelPrice", "150"}, {"RepelUIPrice", "150"}},
     {},
     "RepelUIBuyBtn",
     ""},
    {"skip, power-up menu",
     "game",
     350,
     {{Step::Make, "PowerUI"}, {Step::Press, "Outer Skip"}},
     {{"SkipPrice", "350"}, {"SkipUIPrice", "350"}},
     {},
     "SkipUIBuyBtn",
     ""},
    // the mission-complete screen offers a power-up's buy button only to a player who can pay
    {"bomb, mission screen",
     "game",
     100,
     {{Step::Round, "SkipMission"}, {Step::Press, "MissionPowerBomb"}},
     {{"MissionBombBuyBtnPrice", "100"}},
     {"MissionPowerBomb"},
     "MissionBombBuyBtn",
     "Bombs"},
    {"slow time, mission screen",
     "game",
     125,
     {{Step::Round, "SkipMission"}, {Step::Press, "MissionPowerHourGlass"}},
     {{"MissionSlowBuyBtnPrice", "125"}},
     {"MissionPowerHourGlass"},
     "MissionSlowBuyBtn",
     "Slows"},
    {"repel, mission screen",
     "game",
     150,
     {{Step::Round, "SkipMission"}, {Step::Press, "MissionPowerRepel"}},
     {{"MissionRepelBuyBtnPrice", "150"}},
     {"MissionPowerRepel"},
     "MissionRepelBuyBtn",
     "Repels"},
    {"skip, mission screen",
     "game",
     350,
     {{Step::Round, "SkipMission"}, {Step::Press, "MissionPowerSkip"}},
     {{"MissionSkipBuyBtnPrice", "350"}},
     {"MissionPowerSkip"},
     "MissionSkipBuyBtn",
     "Skips"},
    // the combo buy-back and the continue offer's life
    {"combo buy-back",
     "game",
     150,
     {{Step::Make, "ComboBack"}},
     {{"ComboBackPrice", "150"}},
     {},
     "ComboBack(Clone)",
     ""},
    {"extra life",
     "game",
     500,
     {{Step::Make, "ShopHearts"}},
     {{"ShopBtnCoinsLabel", "- 500"}},
     {"ShopBtnCoins"},
     "ShopBtnCoins",
     ""},
};

class ShownPrices : public ::testing::Test {
protected:
    GameHost host{HostOptions{}};

    void SetUp() override { ASSERT_TRUE(host.load().empty()); }

    GameObject* find(const std::string& name) { return host.world().find(name); }
    // On screen: active, and neither it nor a parent hidden at scale 0.
    bool shown(const std::string& name) {
        const GameObject* o = find(name);
        if (!o || !o->activeInHierarchy()) return false;
        for (; o; o = o->parent())
            if (o->localScale.x == 0) return false;
        return true;
    }
    std::string text(const std::string& name) {
        const GameObject* o = find(name);
        return o && o->label ? o->label->text : "<no label " + name + ">";
    }
    int coins() { return host.prefs().getInt("TumboCoins", -1); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host.frame();
    }
    void press(const std::string& name) {
        GameObject* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        host.world().runBindings(*o, o->onClick);
        frames(2);  // the calls scheduled in 0 s run
    }

    // The scene with `coins`, nothing of the sale owned and no power-up in stock.
    void start(const Sale& s, int balance) {
        host.prefs().setInt("TutorialCheck", 1);
        host.prefs().setInt("TumboCoins", balance);
        for (const char* stock : {"Bombs", "Slows", "Repels", "Skips"}) host.prefs().setInt(stock, 0);
        if (*s.key) host.prefs().setInt(s.key, 0);
        ASSERT_TRUE(host.loadScene(s.scene));
        frames(180);  // a round's first mission set is drawn 2 s in
        for (const Step& step : s.steps) {
            switch (step.kind) {
                case Step::Press:
                    press(step.name);
                    break;
                case Step::Make:
                    ASSERT_NE(host.world().instantiate(step.name), nullptr) << step.name;
                    frames(1);
                    break;
                case Step::Round:
                    ASSERT_TRUE(host.world().invoke(host.roundController(), step.name)) << step.name;
                    frames(90);
                    break;
            }
        }
    }
};

TEST_F(ShownPrices, EveryShownPriceIsWhatBuyingTakes) {
    for (const Sale& s : Sales) {
        for (int balance : {s.price, s.price - 1}) {
            const bool enough = balance == s.price;
            SCOPED_TRACE(std::string(s.what) + " with " + std::to_string(balance) + " coins");
            start(s, balance);
            if (HasFatalFailure()) return;
            for (const Label& l : s.labels) EXPECT_EQ(text(l.object), l.text) << l.object;
            for (const char* c : s.dimmed) {
                const GameObject* o = find(c);
                ASSERT_TRUE(o && o->sprite) << c;
                EXPECT_FLOAT_EQ(o->sprite->color.a, enough ? 1.0f : 75 / 255.0f) << c;
            }
            const bool offered = shown(s.buy);
            if (offered) press(s.buy);
            if (enough) {
                EXPECT_TRUE(offered) << s.buy;
                EXPECT_EQ(coins(), 0);
            } else {
                EXPECT_EQ(coins(), s.price - 1);
            }
            if (*s.key) {
                EXPECT_EQ(host.prefs().getInt(s.key, 0), enough ? 1 : 0) << s.key;
            }
        }
    }
}

// The guided first round's menu reads the same prices as a round's.
TEST_F(ShownPrices, TheGuidedRoundsMenuShowsTheRoundsPrices) {
    host.prefs().setInt("TutorialCheck", 1);
    ASSERT_TRUE(host.loadScene("game"));
    host.frame();
    ASSERT_NE(host.world().instantiate("TutPowerUI"), nullptr);
    for (const Label& l :
         std::vector<Label>{{"BombPrice", "100"}, {"SlowPrice", "125"}, {"RepelPrice", "150"}, {"SkipPrice", "350"}})
        EXPECT_EQ(text(l.object), l.text) << l.object;
}

}  // namespace

// A data file names goods, not numbers: a name the price list does not have,
// or a price written as a number, is refused with what was written.
TEST_F(ShownPrices, DataNamingGoodsOutsideThePriceListIsRefused) {
    for (const char* type : {"Affordable", "PriceLabel"}) {
        SCOPED_TRACE(type);
        const ComponentType* t = ComponentRegistry::instance().find(type);
        ASSERT_NE(t, nullptr);
        const FieldSetter& goods = t->fields.at("goods");
        std::unique_ptr<Component> c = t->make();
        EXPECT_EQ(goods(*c, "Camo"), "");
        for (const nlohmann::json& wrong : {nlohmann::json("Camoo"), nlohmann::json(4500)}) {
            const std::string error = goods(*c, wrong);
            EXPECT_NE(error.find(wrong.dump()), std::string::npos) << error;
            EXPECT_NE(error.find("price list"), std::string::npos) << error;
        }
    }
}
