// The game's data loads cleanly, and every object, template and picture the
// code asks for by name is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "app/GameHost.h"
#include "common/DataNames.h"

namespace {

class GameData : public ::testing::Test {
protected:
    GameHost host{HostOptions{}};
    std::vector<std::string> errors = host.load();
};

TEST_F(GameData, LoadsWithoutErrors) {
    for (auto& e : errors) ADD_FAILURE() << e;
    EXPECT_NE(host.world().sceneByName("game"), nullptr);
}

const char* kindWord(NameKind k) {
    switch (k) {
        case NameKind::Object:
            return "object";
        case NameKind::Template:
            return "template";
        case NameKind::Picture:
            return "picture";
    }
    return "?";
}

const char* featureWord(Pending p) {
    switch (p) {
        case Pending::No:
            return "";
        case Pending::GuidedRound:
            return "the guided first round";
    }
    return "?";
}

// Every name the code asks for (common/DataNames.h) against the loaded data: an
// object must be in some scene (with the scenes' .part.json pieces) or inside
// some template, a template must be loaded, a picture must be under
// assets/pictures/. A name marked pending waits for a feature still to come: it
// must not be in the data yet, so its mark goes once the feature brings it.
TEST_F(GameData, EveryNameTheCodeAsksForIsInTheData) {
    std::set<std::string> objects;
    std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
        objects.insert(o.name);
        for (auto& c : o.children()) collect(*c);
    };
    for (const auto& [index, scene] : host.world().scenes())
        for (auto& o : scene.objects) collect(*o);
    // A template's own name is its instance's, "Name(Clone)"; its parts keep theirs.
    for (const auto& [name, proto] : host.world().templates())
        for (auto& c : proto->children()) collect(*c);

    auto inData = [&](const DataName::Entry& e) {
        switch (e.kind) {
            case NameKind::Object:
                return objects.count(e.name) > 0;
            case NameKind::Template:
                return host.world().findTemplate(e.name) != nullptr;
            case NameKind::Picture:
                return std::filesystem::exists(host.roots().pictures / (e.name + ".svg"));
        }
        return false;
    };

    ASSERT_FALSE(DataName::all().empty());
    std::set<std::pair<std::string, NameKind>> seen;
    for (const DataName::Entry& e : DataName::all()) {
        EXPECT_TRUE(seen.insert({e.name, e.kind}).second) << kindWord(e.kind) << " \"" << e.name << "\" is named twice";
        if (e.pending == Pending::No)
            EXPECT_TRUE(inData(e)) << kindWord(e.kind) << " \"" << e.name << "\" is not in the data";
        else
            EXPECT_FALSE(inData(e)) << kindWord(e.kind) << " \"" << e.name << "\" is in the data now: remove its mark "
                                    << "as pending for " << featureWord(e.pending);
    }
}

// The ship of the run template wears the skins: it must be there by name, with a picture.
TEST_F(GameData, RunShipCarriesTheSkinPicture) {
    const GameObject* run = host.world().findTemplate(tmpl::Trail);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->child(0), nullptr);
    EXPECT_EQ(run->child(0)->name, obj::TumboAstronaut);
    EXPECT_TRUE(run->child(0)->sprite.has_value());
}

// The items shop tells the scenes apart by "Score": only the game scene has it,
// and only the title scene has the shop pages.
TEST_F(GameData, OnlyTheRoundSceneHasScore) {
    ASSERT_TRUE(host.loadScene("title"));
    EXPECT_EQ(host.world().find(obj::Score), nullptr);
    EXPECT_NE(host.world().find(obj::BombValue), nullptr);
    EXPECT_NE(host.world().find(obj::ItemsShop), nullptr);
    ASSERT_TRUE(host.loadScene("game"));
    EXPECT_NE(host.world().find(obj::Score), nullptr);
    EXPECT_EQ(host.world().find(obj::BombValue), nullptr);
    EXPECT_NE(host.world().find(obj::ItemsShop), nullptr);
}

TEST_F(GameData, GameSceneHasItsRoundController) {
    ASSERT_TRUE(host.loadScene("game"));
    EXPECT_NE(host.roundController(), nullptr);
}

// The title pages' controls and labels that the ship, skin and trail operations
// will look up, there before their code, and the skin panels, which start
// inactive (they are shown by activating them). The default ship's templates
// wear the skin on their part "TumboDude".
TEST_F(GameData, TitlePagesCarryTheShopsNamedParts) {
    ASSERT_TRUE(host.loadScene("title"));
    const char* names[] = {
        // ship upgrades page
        "FirstShieldBuyBtn", "ShieldUseBtn", "ShieldCheckBtn", "FirstExplodeBuyBtn", "ExplodeUseBtn", "ExplodeCheckBtn",
        "FirstGoldBuyBtnShip", "GoldUseBtnShip", "GoldCheckBtnShip", "ShieldUI", "ExplodeUI", "GoldUIShip",
        "Shield Info Description", "Explode Info Description", "Gold Info Description Ships",
        // skins page
        "FlameCheckBtn", "FlameUseBtn", "SurfCheckBtn", "SurfUseBtn", "RetroCheckBtn", "RetroUseBtn", "CamoCheckBtn",
        "CamoUseBtn", "StarCheckBtn", "StarUseBtn", "GamerCheckBtn", "GamerUseBtn",
        // trails page
        "BronzeBuyBtn", "BronzeFinalBuy", "SilverBuyBtn", "SilverFinalBuy", "GoldBuyBtn", "GoldFinalBuy",
        "RainbowBuyBtn", "RainbowFinalBuy"};
    for (const char* n : names) EXPECT_NE(host.world().find(n), nullptr) << "scene object \"" << n << "\"";
    for (const char* n : {"FireUI", "SurferUI", "RetroUI", "CamoUI", "StarUI", "GamerUI", "FlameUseUI",
                          "FlameCheckmark", "SurfUseUI", "SurfCheckmark", "RetroUseUI", "RetroCheckmark", "CamoUseUI",
                          "CamoCheckmark", "StarUseUI", "StarCheckmark", "GamerUseUI", "GamerCheckmark"}) {
        const GameObject* o = host.world().findAny(n);
        ASSERT_NE(o, nullptr) << "scene object \"" << n << "\"";
        EXPECT_FALSE(o->activeInHierarchy()) << n;
    }
    for (const TemplateName* t : {&tmpl::AstronautDude, &tmpl::AstronautDudeFrozen}) {
        GameObject* ship = host.world().templateForEdit(*t);
        ASSERT_NE(ship, nullptr);
        const GameObject* image = ship->findInTree(obj::TumboDude);
        ASSERT_NE(image, nullptr) << *t;
        EXPECT_TRUE(image->sprite.has_value()) << *t;
    }
}

// ---- touch areas of the controls

// The scale the game shows an object at that the data keeps hidden (scale 0).
const std::map<std::string, Vec3> ShownScales = {
    // the title scene's items page and its panels
    {"TouchBackground", {0.8f, 0.8f, 1}},
    {"FreeUI", {0.9f, 0.9f, 1}},
    {"BackgroundBomb", {0.06f, 0.06f, 1}},
    {"BackgroundSlow", {0.06f, 0.06f, 1}},
    {"BackgroundSkip", {0.06f, 0.06f, 1}},
    {"BackgroundCombo", {0.06f, 0.06f, 1}},
    {"BombUI", {0.8f, 0.7372769f, 1}},
    {"SlowUI", {0.8f, 0.7372769f, 1}},
    {"RepelUI", {0.8f, 0.7372769f, 1}},
    {"SkipUI", {0.8f, 0.7372769f, 1}},
    {"GoldPrompt", {1, 1, 1}},
    // pause menu and about panel
    {"PauseTxt", {0.035f, 0.035f, 1}},
    // the continue button after a video extra life
    {"ContinueBtn", {1.1f, 1.1f, 0}},
    {"PausePlay", {0.25f, 0.25f, 1}},
    {"PauseRestart", {0.2f, 0.2f, 1}},
    {"PauseMenu", {0.2f, 0.2f, 1}},
    {"SoundOn", {0.16f, 0.16f, 1}},
    {"SoundOff", {0.16f, 0.16f, 1}},
    {"MusicOn", {0.16f, 0.16f, 1}},
    {"MusicOff", {0.16f, 0.16f, 1}},
    {"AboutUI", {0.483538f, 0.823608f, 1}},
    {"SettingsUI", {1, 1, 1}},
    // mission-complete screen
    {"MissionBombBuyBtn", {0.165f, 0.192f, 0}},
    {"MissionSlowBuyBtn", {0.165f, 0.192f, 0}},
    {"MissionRepelBuyBtn", {0.165f, 0.192f, 0}},
    {"MissionSkipBuyBtn", {0.165f, 0.192f, 0}},
    {"MissionPowerUps", {0.9f, 0.9f, 1}},
    // title scene: the broken start button, the erase prompt, the ability switches
    {"Start Broken", {0.6325788f, 0.532698f, 1}},
    {"ErasePrompt", {1, 1, 1}},
    {"DisableShipShield", {3.195099f, 3.562066f, 1}},
    {"EnableShipShield", {3.195099f, 3.562066f, 1}},
    {"DisableShipExplode", {3.195099f, 3.562066f, 1}},
    {"EnableShipExplode", {3.195099f, 3.562066f, 1}},
    // title scene: the ship upgrades page's use buttons, descriptions and purchase panels
    {"ShieldUseBtn", {0.5457442f, 0.7370389f, 1}},
    {"ExplodeUseBtn", {0.5457442f, 0.7370389f, 1}},
    {"GoldUseBtnShip", {0.5457442f, 0.7370389f, 1}},
    {"Shield Info Description", {0.3f, 0.3f, 1}},
    {"Explode Info Description", {0.3f, 0.3f, 1}},
    {"Gold Info Description Ships", {0.3f, 0.3f, 1}},
    {"ShieldUI", {1.078054f, 0.9117286f, 1}},
    {"ExplodeUI", {1.078054f, 0.9117286f, 1}},
    {"GoldUIShip", {1.078054f, 0.9117286f, 1}},
    {"ShipCover", {1, 1, 1}},
    // title scene: the skins page's use buttons (list and panels), the trails page's confirm and use buttons
    {"FlameUseBtn", {0.1f, 0.17f, 1}},
    {"SurfUseBtn", {0.1f, 0.17f, 1}},
    {"RetroUseBtn", {0.1f, 0.17f, 1}},
    {"CamoUseBtn", {0.1f, 0.17f, 1}},
    {"StarUseBtn", {0.1f, 0.17f, 1}},
    {"GamerUseBtn", {0.1f, 0.17f, 1}},
    {"FlameUseUI", {0.307452f, 0.372444f, 1}},
    {"SurfUseUI", {0.307452f, 0.372444f, 1}},
    {"RetroUseUI", {0.307452f, 0.372444f, 1}},
    {"CamoUseUI", {0.307452f, 0.372444f, 1}},
    {"StarUseUI", {0.307452f, 0.372444f, 1}},
    {"GamerUseUI", {0.307452f, 0.372444f, 1}},
    {"BronzeFinalBuy", {0.1830071f, 0.2216928f, 1}},
    {"SilverFinalBuy", {0.1830071f, 0.2216928f, 1}},
    {"GoldFinalBuy", {0.1830071f, 0.2216928f, 1}},
    {"RainbowFinalBuy", {0.1830071f, 0.2216928f, 1}},
    {"BronzeUse", {0.1830071f, 0.2216928f, 1}},
    {"SilverUse", {0.1830071f, 0.2216928f, 1}},
    {"GoldUseTrail", {0.1830071f, 0.2216928f, 1}},
    {"RainbowUse", {0.1830071f, 0.2216928f, 1}},
    // the name keyboard page's key, which the page copies for every letter and digit
    {"NameKey", {1, 1, 1}},
};

// A finger needs 9 mm: on a 68 mm-wide phone that is 9/68 (about 13 %) of the screen width.
constexpr float FingerShareOfWidth = 9.0f / 68.0f;

// Every control of every scene and template, as shown on a 1080x1920 screen:
// where it is (the scene, or the template it belongs to) and its touch area in
// the world.
class ControlAreas : public ::testing::Test {
protected:
    GameHost host{HostOptions{}};
    struct Control {
        std::string where, name;
        WorldShape area;
    };
    std::vector<Control> controls;
    std::vector<std::string> problems;

    void SetUp() override {
        ASSERT_TRUE(host.load().empty());
        host.prefs().setInt("TutorialCheck", 1);
        for (const char* scene : {"title", "game"}) {
            ASSERT_TRUE(host.loadScene(scene));
            host.frame();
            for (GameObject* o : host.world().objects())
                if (o->isControl()) measure(scene, *o);
        }
        for (const auto& [name, proto] : host.world().templates()) {
            std::unique_ptr<GameObject> copy = proto->clone();
            std::function<void(GameObject&)> walk = [&](GameObject& o) {
                if (o.isControl()) measure(name, o);
                for (auto& c : o.children()) walk(*c);
            };
            walk(*copy);
        }
    }

    void measure(const std::string& where, GameObject& control) {
        for (GameObject* o = &control; o; o = o->parent()) {
            if (o->localScale.x != 0 && o->localScale.y != 0) continue;
            auto shown = ShownScales.find(o->name);
            if (shown == ShownScales.end()) {
                problems.push_back(where + ": control \"" + control.name + "\" hidden by \"" + o->name +
                                   "\", whose shown scale the table lacks");
                return;
            }
            o->localScale = shown->second;
        }
        auto area = control.worldTrigger();
        if (!area) {
            problems.push_back(where + ": control \"" + control.name + "\" has no touch area");
            return;
        }
        controls.push_back({where, control.name, *area});
    }

    const Control* find(const std::string& where, const std::string& name) const {
        for (const Control& c : controls)
            if (c.where == where && c.name == name) return &c;
        return nullptr;
    }

    // The smaller of the area's width and height, in world units.
    static float narrowest(const WorldShape& s) {
        return s.shape == TriggerShape::Circle ? 2 * s.radius : 2 * std::min(s.halfW, s.halfH);
    }
};

TEST_F(ControlAreas, EveryControlTakesAFinger) {
    for (auto& p : problems) ADD_FAILURE() << p;
    const float needed = FingerShareOfWidth * 2 * host.world().halfWidth();
    ASSERT_GT(controls.size(), 40u);
    for (const Control& c : controls)
        EXPECT_GE(narrowest(c.area), needed)
            << c.where << ": control \"" << c.name << "\" is " << narrowest(c.area) << " units across";
}

// Controls that are on screen together must not reach into each other, or a
// tap on one picture could land on its neighbour.
TEST_F(ControlAreas, NeighboursDoNotOverlap) {
    struct Group {
        std::vector<std::pair<const char*, const char*>> members;  // where, name
    };
    const Group together[] = {
        {{{"game", "Pausebtn"}, {"game", "Touch"}}},
        {{{"game", "PausePlay"},
          {"game", "PauseRestart"},
          {"game", "PauseMenu"},
          {"game", "SoundOff"},
          {"game", "MusicOff"},
          {"game", "PauseAboutBtn"},
          {"game", "PauseSettingsBtn"}}},
        {{{"title", "SettingReducedMotion"},
          {"title", "SettingTextSize"},
          {"title", "SettingLeftHand"},
          {"title", "SettingGameSpeed"},
          {"title", "SettingSoundCuesSeen"},
          {"title", "SettingColourMarks"},
          {"title", "SettingLanguage"},
          {"title", "SettingsBackBtn"}}},
        {{{"game", "SoundOn"}, {"game", "MusicOn"}, {"game", "PauseMenu"}, {"game", "PauseAboutBtn"}}},
        {{{"game", "VelkoBtn"}, {"game", "MyBtn"}, {"game", "AboutCloseBtn"}}},

        {{{"PowerUI", "Outer Bomb"},
          {"PowerUI", "Outer HourGlass BTN"},
          {"PowerUI", "Outer Alien"},
          {"PowerUI", "Outer Skip"}}},
        {{{"title", "VelkoBtn"}, {"title", "MyBtn"}, {"title", "AboutCloseBtn"}}},
        {{{"title", "BombUIBuyBtn"}, {"title", "BombUIClose"}}},
        {{{"title", "FreeUIClose"}, {"title", "ShareBtn"}}},
        {{{"title", "ItemsBombBtn"},
          {"title", "ItemsBombInfo"},
          {"title", "ItemsSlowBtn"},
          {"title", "ItemsSlowInfo"},
          {"title", "ItemsRepelBtn"},
          {"title", "ItemsSkipBtn"},
          {"title", "ItemsSkipInfo"},
          {"title", "ItemsComboInfo"},
          {"title", "FreeGoldBtn"},
          {"title", "TutorialToggle"},
          {"title", "BackBtnItems"}}},
        {{{"PlayAgainBtn", "PlayAgainBtn"}, {"GameOverMenuBtn", "GameOverMenuButton"}}},

        {{{"title", "Start"},
          {"title", "SpaceShipsBtn"},
          {"title", "PowerupBtn"},
          {"title", "TrailsBtnTitle"},
          {"title", "AboutBtn"},
          {"title", "EraseBtn"}}},
        {{{"title", "Start Broken"}, {"title", "SpaceShipsBtn"}, {"title", "PowerupBtn"}}},
        {{{"title", "EraseYesBtn"}, {"title", "EraseNoBtn"}}},
        {{{"title", "ShipBackBtn"}, {"title", "DisableShipShield"}, {"title", "DisableShipExplode"}}},
        {{{"title", "BackBtnSkins"}, {"title", "TrailsBtn"}}},
        {{{"title", "FirstShieldBuyBtn"},
          {"title", "SpaceShip1 InfoBtn"},
          {"title", "DisableShipShield"},
          {"title", "FirstExplodeBuyBtn"},
          {"title", "SpaceShip2 InfoBtn"},
          {"title", "DisableShipExplode"},
          {"title", "FirstGoldBuyBtnShip"},
          {"title", "SpaceShip3 InfoBtn"},
          {"title", "ShipBackBtn"},
          {"title", "DefaultShip"}}},
        {{{"title", "RemoveSkin"},
          {"title", "FlamesSkinBtn"},
          {"title", "SurfSkinBtn"},
          {"title", "FlameUseBtn"},
          {"title", "SurfUseBtn"},
          {"title", "RetroSkinBtn"},
          {"title", "CamoSkinBtn"},
          {"title", "StarSkinBtn"},
          {"title", "GamerSkinBtn"},
          {"title", "GamerUseBtn"},
          {"title", "BackBtnSkins"}}},
        {{{"title", "BronzeBuyBtn"},
          {"title", "SilverBuyBtn"},
          {"title", "GoldBuyBtn"},
          {"title", "RainbowBuyBtn"},
          {"title", "DefaultTrailBtn"},
          {"title", "BackBtnTrails"}}},
    };
    // The mission-complete screen offers one buy button at a time.
    std::vector<Group> groups(std::begin(together), std::end(together));
    for (const char* buy : {"MissionBombBuyBtn", "MissionSlowBuyBtn", "MissionRepelBuyBtn", "MissionSkipBuyBtn"})
        groups.push_back({{{"game", "MissionPowerBomb"},
                           {"game", "MissionPowerHourGlass"},
                           {"game", "MissionPowerRepel"},
                           {"game", "MissionPowerSkip"},
                           {"ContinueBtn", "ContinueBtn"},
                           {"game", buy}}});
    for (const Group& g : groups)
        for (size_t i = 0; i < g.members.size(); ++i) {
            const Control* a = find(g.members[i].first, g.members[i].second);
            ASSERT_NE(a, nullptr) << g.members[i].first << ": " << g.members[i].second;
            for (size_t k = i + 1; k < g.members.size(); ++k) {
                const Control* b = find(g.members[k].first, g.members[k].second);
                ASSERT_NE(b, nullptr) << g.members[k].first << ": " << g.members[k].second;
                EXPECT_FALSE(shapesOverlap(a->area, b->area)) << "\"" << a->name << "\" and \"" << b->name << "\"";
            }
        }
}

// A damaged data file is reported with its name and stops the load.
TEST(GameDataErrors, BrokenFileIsNamed) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("tumbo-data-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(TUMBO_SOURCE_ROOT "/data", root / "data", fs::copy_options::recursive);
    fs::create_directories(root / "assets");
    fs::copy(TUMBO_SOURCE_ROOT "/assets/pictures", root / "assets" / "pictures", fs::copy_options::recursive);
    std::ofstream(root / "data" / "templates" / "planets.json")
        << "{\"templates\": [ {\"name\": \"X\", \"spritz\": 1} ]}";
    setenv("TUMBO_ROOT", root.c_str(), 1);
    GameHost host{HostOptions{}};
    auto errors = host.load();
    unsetenv("TUMBO_ROOT");
    ASSERT_FALSE(errors.empty());
    bool named = false;
    for (auto& e : errors)
        named = named || (e.find("planets.json") != std::string::npos && e.find("spritz") != std::string::npos);
    EXPECT_TRUE(named) << errors.front();
    fs::remove_all(root);
}

}  // namespace
