// The pause screen in front of the guided round: every part the lesson shows
// lies behind the pause's shade, and so behind its panel and buttons too.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameHost.h"
#include "common/SavedKeys.h"

namespace {

class GuidedRoundPause : public ::testing::Test {
protected:
    GameHost host{HostOptions{}};
    void SetUp() override {
        ASSERT_TRUE(host.load().empty());
        host.prefs().setInt(std::string(keys::TutorialCheck.name), 0);
        ASSERT_TRUE(host.loadScene("game"));
        host.frame();
    }
};

TEST_F(GuidedRoundPause, EveryLessonPartLiesBehindThePauseShade) {
    World& w = host.world();
    // What the guided round can have on screen while the pause button shows (its
    // power-up menu hides that button).
    const char* lesson[] = {"TutPlanet1",  "TutPlanet2",    "TutPlanet3",  "Taptheplanets", "GreenArrow", "FlyingTxt",
                            "NextTrail",   "TutTrail2",     "TutTrail3",   "TutTrail",      "TutPlanet4", "MakeSure",
                            "GreenArrow2", "TutPlanet5",    "ComboTutTxt", "TapSpace",      "TutPlanet6", "TutPlanet7",
                            "Tutredx",     "Tutredx1",      "Tutredx2",    "TutGoldPlanet", "TutGoldTxt", "TutPlanet8",
                            "TutPlanet9",  "TutPlanet10",   "TutPlanet11", "PowerArrow",    "TutPower",   "TutExplode",
                            "TutMissions", "MissionsArrow", "TutNext",     "TutorialText"};
    std::vector<GameObject*> made;
    for (const char* t : lesson) {
        GameObject* o = w.instantiate(t);
        ASSERT_NE(o, nullptr) << "template \"" << t << "\"";
        made.push_back(o);
    }
    ASSERT_TRUE(w.invoke(w.find("RoundController"), "PausePress", "Appear"));
    host.frame();
    const GameObject* shade = w.find("DisableBackground");
    const GameObject* panel = w.find("PausePanel");
    ASSERT_NE(shade, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(shade->shown());
    ASSERT_TRUE(panel->shown());
    // Drawn far first: the nearer (smaller) depth is in front.
    ASSERT_LT(panel->position().z, shade->position().z);

    std::function<void(const GameObject&)> check = [&](const GameObject& o) {
        if (o.sprite || o.label) {
            EXPECT_GT(o.position().z, shade->position().z) << "\"" << o.name << "\"";
        }
        for (auto& c : o.children()) check(*c);
    };
    for (const GameObject* o : made) check(*o);
}

}  // namespace
