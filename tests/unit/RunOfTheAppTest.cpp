// A run of the app around the store: the saves at a scene change, a focus loss
// and quit, and a damaged store that is reported, kept aside and never written
// over while the game still starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "app/GameHost.h"
#include "round/Appear.h"

namespace fs = std::filesystem;

namespace {

// Gives the test a folder of its own, emptied first. The process id and the test name in the path
// keep tests run side by side apart. dir must stay declared before file, which is built from it.
class RunOfTheApp : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("tumbo-run-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path file = dir / "prefs.json";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    HostOptions options() {
        HostOptions o;
        o.prefsPath = file.string();
        return o;
    }
};

TEST_F(RunOfTheApp, QuitSavesABetterScoreAndTheTimeCounter) {
    struct Case {
        int savedBest, score, expectedBest;
    };
    for (Case c : {Case{10, 25, 25}, Case{30, 25, 30}}) {
        {
            GameHost host(options());
            ASSERT_TRUE(host.load().empty());
            host.prefs().setInt("HiScore", c.savedBest);
            host.prefs().setInt("TutorialCheck", 1);
            ASSERT_TRUE(host.loadScene("game"));
            host.frame();
            roundState().Score = c.score;
            roundState().TimePassed = 12.5f;
            host.world().appQuit();
        }
        Prefs reread(file);
        EXPECT_EQ(reread.load(), "");
        EXPECT_EQ(reread.getInt("HiScore"), c.expectedBest) << "best " << c.savedBest << ", score " << c.score;
        EXPECT_FLOAT_EQ(reread.getFloat("TimePassed"), 12.5f);
    }
}

// The file holds a change as soon as the player leaves a scene, the window
// loses focus or the game quits. The store's clock stands still, so no timed
// save can stand in for these.
TEST_F(RunOfTheApp, TheFileHoldsAChangeRightAfterASceneChangeAFocusLossAndQuit) {
    struct Case {
        const char* moment;
        std::function<void(GameHost&)> happen;
    };
    const std::vector<Case> cases = {
        {"a scene change between frames", [](GameHost& h) { ASSERT_TRUE(h.loadScene("title")); }},
        {"the round's own scene change, in a frame",
         [](GameHost& h) {
             ASSERT_NE(h.roundController(), nullptr);
             h.roundController()->get<Appear>()->schedule("ChangeSceneToTitle", 0);
             h.frame();
             ASSERT_EQ(h.world().currentScene(), 0) << "the title";
         }},
        {"a focus loss", [](GameHost& h) { h.setAway(true); }},
        {"quit", [](GameHost& h) { h.world().appQuit(); }},
    };
    for (const Case& c : cases) {
        fs::remove(file);
        GameHost host(options());
        ASSERT_TRUE(host.load().empty());
        host.prefs().setRealClock([] { return 0.0; });
        host.prefs().setInt("TutorialCheck", 1);
        ASSERT_TRUE(host.loadScene("game"));
        for (int i = 0; i < 3; ++i) host.frame();
        host.prefs().setInt("TumboCoins", 4321);
        c.happen(host);
        Prefs onDisk(file);
        ASSERT_EQ(onDisk.load(), "") << c.moment;
        EXPECT_EQ(onDisk.getInt("TumboCoins"), 4321) << "right after " << c.moment;
    }
}

TEST_F(RunOfTheApp, DamagedStoreIsKeptAsideAndTheGameStarts) {
    // The temporary stream closes at the end of this statement, so the cut text is on disk before
    // the host opens it.
    std::ofstream(file) << "{\"format\": \"tumbo-prefs\", \"version\": 1, \"ints\": {\"TumboCoins\": 12";  // cut short
    GameHost host(options());
    // The message is already there after construction, before load() is called.
    EXPECT_NE(host.prefsMessage().find(file.string()), std::string::npos) << host.prefsMessage();
    ASSERT_TRUE(host.load().empty());
    ASSERT_TRUE(host.loadScene("game"));
    for (int i = 0; i < 180; ++i) host.frame();
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().find("damaged") == std::string::npos) continue;
        ++aside;
        std::stringstream ss;
        ss << std::ifstream(e.path()).rdbuf();
        EXPECT_NE(ss.str().find("\"TumboCoins\": 12"), std::string::npos) << "the damaged file is kept as it was";
    }
    EXPECT_EQ(aside, 1);
    // The new store was written beside it and reads back.
    host.prefs().flush();
    Prefs reread(file);
    EXPECT_EQ(reread.load(), "");
    EXPECT_FLOAT_EQ(reread.getFloat("Heart"), 6.0f);
}

}  // namespace
