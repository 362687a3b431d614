// Rescue runs: the trail picture a run is drawn with, and the items page's
// trail marks.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/GameHost.h"
#include "platform/Buzz.h"
#include "round/Appear.h"
#include "round/RescueRuns.h"

namespace {

// A normal round just past its opening, ready to start runs by hand.
class RoundWithRuns : public ::testing::Test {
protected:
    GameHost host{HostOptions{}};
    void SetUp() override {
        ASSERT_TRUE(host.load().empty());
        host.prefs().setInt("TutorialCheck", 1);
    }
    void startRound(const std::map<std::string, int>& saved) {
        for (auto& [key, value] : saved) host.prefs().setInt(key, value);
        ASSERT_TRUE(host.loadScene("game"));
        host.frame();
        roundState().HeatCheck = 1;
    }
    // Starts a run and gives the picture its path is drawn with.
    std::string spawnRunPicture() {
        host.world().invoke(host.roundController(), "TrailSpawn", "Appear");
        GameObject* run = RescueRuns::runOnScreen(roundState().Spaceship);
        if (!run) return "no run";
        GameObject* path = RescueRuns::runPicture(*run);
        return path && path->sprite ? path->sprite->picture : "no picture";
    }
    void removeRun() {
        host.world().invoke(host.roundController(), "DestroyTrail", "Appear");
        host.frame();
    }
};

TEST_F(RoundWithRuns, TrailPictureFollowsTheSavedChoiceFirstMatchWins) {
    struct Case {
        std::map<std::string, int> saved;
        const char* picture;
    };
    const Case cases[] = {
        {{}, "DefaultTrail"},  // nothing chosen: the default trail
        {{{"DefaultTrail", 1}}, "DefaultTrail"},
        {{{"DefaultTrail", 1}, {"RainbowUse", 1}}, "DefaultTrail"},  // the default trail comes first
        {{{"BronzeUse", 1}}, "BronzeTrail"},
        {{{"BronzeUse", 1}, {"SilverUse", 1}}, "BronzeTrail"},
        {{{"SilverUse", 1}}, "SilverTrail"},
        {{{"GoldTrailUse", 1}}, "GoldTrail"},
        {{{"RainbowUse", 1}}, "RainbowTrail"},
        {{{"RainbowUse", 2}}, "DefaultTrail"},  // a use flag counts only at 1
    };
    for (const Case& c : cases) {
        for (const char* k : {"DefaultTrail", "BronzeUse", "SilverUse", "GoldTrailUse", "RainbowUse"})
            host.prefs().setInt(k, 0);
        startRound(c.saved);
        EXPECT_EQ(spawnRunPicture(), c.picture) << "case " << (&c - cases);
    }
}

// A player who owns trails and chose the default one finds "DefaultTrail"
// rewritten to 0 by the title screen, with no in-use key at 1: every ship's run
// then shows the default trail, not the trail its template was drawn with last
// (nor the gold ship's own gold trail).
TEST_F(RoundWithRuns, RunWithNoTrailInUseShowsTheDefaultTrail) {
    startRound({{"SpaceShipEquipped", 3}, {"GoldTrailUse", 0}, {"RainbowUse", 1}});
    EXPECT_EQ(spawnRunPicture(), "RainbowTrail");
    removeRun();
    host.prefs().setInt("RainbowUse", 0);
    EXPECT_EQ(spawnRunPicture(), "DefaultTrail");
    removeRun();
    startRound({{"SpaceShipEquipped", 0}, {"SilverUse", 1}});
    EXPECT_EQ(spawnRunPicture(), "SilverTrail");
    removeRun();
    host.prefs().setInt("SilverUse", 0);
    EXPECT_EQ(spawnRunPicture(), "DefaultTrail");
}

// The plain ship's Tumbonaut wears the saved skin in every run of the round;
// no skin, or a number outside the table, gives the template's own picture back,
// also after a skin was worn earlier in the same run of the app. A ship upgrade
// leaves the picture as it was.
TEST_F(RoundWithRuns, RunsWearTheSkinOfThePlainShip) {
    auto shipPicture = [&]() -> std::string {
        if (spawnRunPicture() == "no run") return "no run";
        GameObject* naut = RescueRuns::runOnScreen(roundState().Spaceship)->findInTree("TumboAstronaut");
        std::string picture = naut && naut->sprite ? naut->sprite->picture : "no picture";
        removeRun();
        return picture;
    };
    struct Case {
        int ship, skin;
        const char* picture;
    };
    const Case cases[] = {
        {0, 0, "Tumbonaut"},
        {0, 1, "Flamestumbodude"},
        {0, 2, "surf2"},
        {0, 3, "802"},
        {0, 4, "camotumbodude"},
        {0, 5, "ProgramTumboDude"},
        {0, 6, "GamerTumboDude"},
        {0, 7, "Tumbonaut"},
        {0, 5, "ProgramTumboDude"},
        {0, -1, "Tumbonaut"},
        {0, 6, "GamerTumboDude"},
        {2, 3, "Tumbonaut"},  // the explode ship's run wears no skin
        {0, 0, "Tumbonaut"},
    };
    for (const Case& c : cases) {
        startRound({{"SpaceShipEquipped", c.ship}, {"CurrentSkin", c.skin}});
        EXPECT_EQ(shipPicture(), c.picture) << "ship " << c.ship << ", skin " << c.skin;
        // every run of the round, not only the first
        EXPECT_EQ(shipPicture(), c.picture) << "ship " << c.ship << ", skin " << c.skin << ", second run";
    }
}

TEST_F(RoundWithRuns, NoSecondRunWhileOneIsOnScreen) {
    startRound({});
    EXPECT_EQ(spawnRunPicture(), "DefaultTrail");
    GameObject* first = RescueRuns::runOnScreen(0);
    host.world().invoke(host.roundController(), "TrailSpawn", "Appear");
    EXPECT_EQ(host.world().findAll("Trail(Clone)").size(), 1u);
    EXPECT_EQ(RescueRuns::runOnScreen(0), first);
    EXPECT_EQ(roundState().TumboCount, 1);
}

TEST_F(RoundWithRuns, RunSpawnerWaitsForPlay) {
    struct Case {
        int heat, stopPlanets, stopLerp;
    };
    for (Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{1, 0, 1}}) {
        startRound({});
        roundState().HeatCheck = c.heat;
        roundState().StopPlanets = c.stopPlanets;
        roundState().StopLerp = c.stopLerp;
        EXPECT_EQ(spawnRunPicture(), "no run") << c.heat << c.stopPlanets << c.stopLerp;
        EXPECT_EQ(host.prefs().getInt("TrailFlag"), 0);
    }
}

// Something of the given tag appears on the waiting ship.
GameObject* dropOnShip(World& w, const std::string& tag, const std::string& name = "Hitter") {
    GameObject proto;
    proto.name = name;
    proto.tag = tag;
    proto.trigger = Trigger{};
    proto.trigger->shape = TriggerShape::Circle;
    proto.trigger->radius = 0.3f;
    return w.instantiate(proto, RescueRuns::runOnScreen(roundState().Spaceship)->child(0)->position());
}

TEST_F(RoundWithRuns, WhatTouchesTheShipCostsLivesUnlessTheShieldHolds) {
    struct Case {
        const char* tag;
        int shield;
        float heartAfter;
        int shieldAfter;
        bool hitterRemoved, runGoes;
    };
    const Case cases[] = {
        {"Planet", 1, 6, 0, true, false},  // the shield takes a planet and is gone
        {"Planet", 0, 5, 0, false, true},  // the board clear, not the contact, takes the planet
        {"Player", 1, 6, 1, true, false},  // one drag-block half: the shield holds
        {"Player", 0, 5.5f, 0, false, true}, {"Astroid", 1, 5, 1, true, true},  // asteroids go through the shield
        {"Alien", 0, 6, 0, false, false},                                       // any other tag does nothing
        {"Tumbo", 0, 6, 0, false, false},
    };
    for (const Case& c : cases) {
        startRound({});
        host.prefs().setInt("ShieldActive", c.shield);
        ASSERT_EQ(spawnRunPicture(), "DefaultTrail");
        GameObject* hitter = dropOnShip(host.world(), c.tag);
        ObjectRef hit{"", hitter->id()};
        for (int i = 0; i < 4; ++i) host.frame();
        std::string what = std::string(c.tag) + (c.shield ? " on a shielded ship" : " on a bare ship");
        EXPECT_FLOAT_EQ(host.prefs().getFloat("Heart"), c.heartAfter) << what;
        EXPECT_EQ(host.prefs().getInt("ShieldActive"), c.shieldAfter) << what;
        EXPECT_EQ(hit.get() == nullptr, c.hitterRemoved) << what;
        EXPECT_EQ(RescueRuns::runOnScreen(0) == nullptr, c.runGoes) << what;
        EXPECT_EQ(host.prefs().getInt("TrailFlag"), c.runGoes ? 0 : 1) << what;
    }
}

TEST_F(RoundWithRuns, ALostLifeBuzzesWithTheSoundOn) {
    struct Case {
        const char* what;
        int shield, sound;  // saved "Sound": 1 is off
        size_t buzzes;
    };
    std::vector<Buzz> buzzes;
    setBuzzHandler([&buzzes](Buzz b) { buzzes.push_back(b); });
    for (Case c : {Case{"a planet on a bare ship", 0, 0, 1}, Case{"the shield takes the planet", 1, 0, 0},
                   Case{"a bare ship, the sound off", 0, 1, 0}}) {
        startRound({{"Sound", c.sound}});
        host.prefs().setInt("ShieldActive", c.shield);
        ASSERT_EQ(spawnRunPicture(), "DefaultTrail");
        buzzes.clear();
        dropOnShip(host.world(), "Planet");
        for (int i = 0; i < 4; ++i) host.frame();
        EXPECT_EQ(buzzes, std::vector<Buzz>(c.buzzes, Buzz::LifeLost)) << c.what;
    }
    setBuzzHandler(nullptr);
}

TEST_F(RoundWithRuns, AnAsteroidThatTakesTheLastLifeTakesTheSteelPlanetToo) {
    startRound({});
    host.prefs().setFloat("Heart", 4.5f);
    ASSERT_EQ(spawnRunPicture(), "DefaultTrail");
    dropOnShip(host.world(), "Untagged", "SteelPlanet");
    host.frame();
    dropOnShip(host.world(), "Astroid");
    host.frame();
    host.frame();
    EXPECT_FLOAT_EQ(host.prefs().getFloat("Heart"), 3.5f);
    EXPECT_EQ(host.world().find("SteelPlanet(Clone)"), nullptr);
    EXPECT_EQ(host.world().find("Heart1")->localScale.x, 0);
    EXPECT_EQ(roundState().GameOverCheck, 1) << "the lost round's offer opens";
}

// The items page with the trail buttons TrailCheck marks.
class ItemsPage : public ::testing::Test {
protected:
    GameHost host{HostOptions{}};
    void SetUp() override { ASSERT_TRUE(host.load().empty()); }

    void openPage(const std::map<std::string, int>& saved, bool withButtons = true) {
        for (auto& [key, value] : saved) host.prefs().setInt(key, value);
        SceneData page;
        page.name = "items page";
        page.index = 7;
        if (withButtons)
            for (const char* n : {"BronzeUse", "SilverUse", "GoldUseTrail", "RainbowUse", "TrailCheckBtn"}) {
                auto o = std::make_unique<GameObject>();
                o->name = n;
                o->localScale = {0, 0, 0};
                page.objects.push_back(std::move(o));
            }
        auto marker = std::make_unique<GameObject>();
        marker->name = "Trails";
        marker->addComponent(ComponentRegistry::instance().create("TrailCheck"));
        page.objects.push_back(std::move(marker));
        host.world().addScene(std::move(page));
        host.world().loadSceneNow(7);
    }
    bool shown(const char* name) { return host.world().find(name)->localScale.x != 0; }
};

TEST_F(ItemsPage, UnlockedTrailsGetTheirUseButtons) {
    openPage({{"BronzeUnlocked", 1}, {"GoldTrailUnlocked", 1}, {"RainbowUnlocked", 2}});
    EXPECT_TRUE(shown("BronzeUse"));
    EXPECT_FALSE(shown("SilverUse"));
    EXPECT_TRUE(shown("GoldUseTrail"));
    EXPECT_FALSE(shown("RainbowUse"));
    EXPECT_FLOAT_EQ(host.world().find("BronzeUse")->localScale.y, 0.2216928f);
    EXPECT_FALSE(shown("TrailCheckBtn")) << "no trail in use";
    EXPECT_EQ(host.prefs().getInt("DefaultTrail"), 0);
}

TEST_F(ItemsPage, CheckButtonMarksTheBronzeOrSilverTrailInUse) {
    struct Case {
        std::map<std::string, int> saved;
        bool checked;
        float y;
    };
    const Case cases[] = {
        {{{"BronzeUnlocked", 1}, {"BronzeUse", 1}}, true, 3.0714f},
        {{{"SilverUnlocked", 1}, {"SilverUse", 1}}, true, 0.57f},
        {{{"SilverUnlocked", 0}, {"SilverUse", 1}}, false, 0},        // in use but not unlocked
        {{{"GoldTrailUnlocked", 1}, {"GoldTrailUse", 1}}, false, 0},  // the page places it itself
    };
    for (const Case& c : cases) {
        for (const char* k :
             {"BronzeUnlocked", "SilverUnlocked", "GoldTrailUnlocked", "BronzeUse", "SilverUse", "GoldTrailUse"})
            host.prefs().setInt(k, 0);
        openPage(c.saved);
        const GameObject* check = host.world().find("TrailCheckBtn");
        EXPECT_EQ(shown("TrailCheckBtn"), c.checked) << "case " << (&c - cases);
        if (!c.checked) continue;
        EXPECT_FLOAT_EQ(check->localPosition.x, -1.7505f);
        EXPECT_FLOAT_EQ(check->localPosition.y, c.y);
        EXPECT_FLOAT_EQ(check->localScale.x, 0.25621f);
    }
}

TEST_F(ItemsPage, NoTrailUnlockedMeansTheDefaultTrailEvenWithoutButtons) {
    host.prefs().setInt("DefaultTrail", 0);
    openPage({}, false);
    EXPECT_EQ(host.prefs().getInt("DefaultTrail"), 1);
}

}  // namespace
