// The game's data loads cleanly, and every object, template and picture the
// code asks for by name is there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameHost.h"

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

TEST_F(GameData, EveryTemplateTheCodeCreatesExists) {
    const char* names[] = {
        // planets and the spawner's other creations
        "PurplePlanet", "RedPlanet2", "RedPlanet3", "RedPlanet4", "RedPlanet5", "LifePlanet2", "LifePlanet3", "LifePlanet5",
        "LifePlanet6", "BigPlanet1", "BigPlanet2", "BigPlanet3", "BigPlanet4", "BigPlanet5", "GoldPlanet", "GoldPlanetExtra",
        "Drag Block", "ComboPlanet", "RarePlanet", "Alien", "ForceField", "GoldExtraSound",
        // break effects, labels, coins, orbs
        "PurpleDeathParticle", "ExplodeRing", "ExplodeShipParticle", "ExplodeCircle", "SmallRings", "ExplodeParticle",
        "LifeRing", "ExplodeLife", "CosmicRing", "ExplodeCosmic", "Twenty", "red x", "ComboText", "CoinAnim", "ComboLerp",
        "RareExplode", "RareRing", "RareParticle", "CoinAnims1", "PipeExplode1", "PipeExplode2", "PipeExplode3",
        "PipeExplode4", "PipeExplode5", "PipeExplode6", "ComboBack", "NotEnoughGoldTxt",
        // the mission-complete screen and the environment change
        "PlanetsTappedTxt", "TumboSavedTxt", "ContinueBtn", "MissionCompleteAudio", "NewEnvTxt", "NewEnvTut",
        "NewEnvParticle", "NewEnvParticle2", "CosmicTxt", "LifeTxt", "ExploreBtn",
        // runs, lives and the round's end
        "ShieldParticle", "ShipDeathParticle", "ShopHearts", "GameOverTxt", "DoubleCoinsBoxtest", "GoldTrailGameOver",
        "PlayAgainBtn", "GameOverMenuBtn", "NewHighScoreTxt", "GoldExplode", "MissionPlanetDeathParticle",
        "MissionPlanetDeathParticle1",
        // power-ups
        "SoundGold", "BuyCoinAnim", "BuyItemAnim", "BombParticle", "ExplodeCircleBig",
        // sounds
        "Thump", "Coinpickup", "Break1", "Break2", "Break3", "Break4", "Break5", "Break6", "Break 1", "Break 2", "Break 3",
        "Break 4", "Break 5", "Break 6",
        // the round's opening, runs and the power-up menu
        "EnvironmentTxts", "HeatTxt", "Trail", "TrailShield", "TrailExplode", "TrailGold", "PowerUI"};
    for (const char* n : names) EXPECT_NE(host.world().findTemplate(n), nullptr) << "template \"" << n << "\"";
}

TEST_F(GameData, EverySceneObjectTheCodeFindsExists) {
    ASSERT_TRUE(host.loadScene("game"));
    const char* names[] = {"Touch", "Pausebtn", "TouchBackground", "PowerUpBackground", "pipe inside", "ComboPipetxt",
                           "PauseTxt", "PausePlay", "PauseRestart", "PauseMenu", "SoundOff", "SoundOn", "MusicOff", "MusicOn",
                           "red planet", "redplanet2", "redplanet3", "redplanet4", "redplanet5", "gold planet", "Tumbonaut",
                           "DisableBackground", "missioncompleteTxt", "FirstMissionText", "SecondMissionText",
                           "ThirdMissionText", "CheckMark1", "CheckMark2", "CheckMark3", "Sheild", "BottomBlockBox",
                           "ScoreText", "HiScoreTxt", "LvlTxt", "TumboCoinsTxt", "BackgroundMusic",
                           "CheckPS1", "CheckPS2", "CheckPS3", "TumboLeftText", "Heart1", "Heart2", "AboutUI", "BombUI", "SlowUI",
                           "RepelUI", "SkipUI", "MissionBombBuyBtn", "MissionSlowBuyBtn", "MissionRepelBuyBtn",
                           "MissionSkipBuyBtn", "GoldStatusTxt"};
    for (const char* n : names) EXPECT_NE(host.world().find(n), nullptr) << "scene object \"" << n << "\"";
    ASSERT_NE(host.roundController(), nullptr);
    // The ship of the run template wears the skins: it must be there by name, with a picture.
    const GameObject* run = host.world().findTemplate("Trail");
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->child(0), nullptr);
    EXPECT_EQ(run->child(0)->name, "TumboAstronaut");
    EXPECT_TRUE(run->child(0)->sprite.has_value());
}

TEST_F(GameData, EveryPictureTheCodeNamesExists) {
    const char* pictures[] = {"Flamestumbodude", "surf2", "802", "camotumbodude", "ProgramTumboDude", "GamerTumboDude",
                              "DefaultTrail", "BronzeTrail", "SilverTrail", "GoldTrail", "RainbowTrail"};
    for (const char* p : pictures)
        EXPECT_TRUE(std::filesystem::exists(host.roots().pictures / (std::string(p) + ".svg"))) << "picture \"" << p << "\"";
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
    std::ofstream(root / "data" / "templates" / "planets.json") << "{\"templates\": [ {\"name\": \"X\", \"spritz\": 1} ]}";
    setenv("TUMBO_ROOT", root.c_str(), 1);
    GameHost host{HostOptions{}};
    auto errors = host.load();
    unsetenv("TUMBO_ROOT");
    ASSERT_FALSE(errors.empty());
    bool named = false;
    for (auto& e : errors) named = named || (e.find("planets.json") != std::string::npos && e.find("spritz") != std::string::npos);
    EXPECT_TRUE(named) << errors.front();
    fs::remove_all(root);
}

}  // namespace
