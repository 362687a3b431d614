// The environments on screen: the background picture of each environment, and
// the lesson templates that introduce the second one.
#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "round/Appear.h"
#include "tests/unit/RoundFixture.h"

namespace {

class EnvironmentScreens : public RoundFixture {
protected:
    std::string picture() {
        GameObject* background = host.world().find("Background");
        if (!background || !background->sprite) return "no background picture";
        return background->sprite->picture;
    }
};

TEST_F(EnvironmentScreens, BackgroundFollowsTheEnvironment) {
    struct Case {
        int environment;
        const char* picture;
    };
    const Case cases[] = {
        {1, "Background1"}, {2, "Background2"},
        {3, "Background3"}, {2, "Background2"},  // going back is followed too (a new round starts in the first)
        {0, "Background1"},                      // the program-start value, before any round set one
        {4, "Background3"},                      // nothing beyond the third
    };
    for (const Case& c : cases) {
        roundState().Environment = c.environment;
        host.frame();
        EXPECT_EQ(picture(), c.picture) << "environment " << c.environment;
    }
}

TEST_F(EnvironmentScreens, NewRoundStartsOnTheFirstBackground) {
    roundState().Environment = 3;
    host.frame();
    ASSERT_EQ(picture(), "Background3");
    ASSERT_TRUE(host.loadScene("game"));
    host.frame();
    EXPECT_EQ(roundState().Environment, 1);
    EXPECT_EQ(picture(), "Background1");
}

TEST_F(EnvironmentScreens, LessonTemplatesAreThere) {
    for (const char* n : {"DragBlocktut", "DragBlock2tut", "DragTut", "DragArrow", "AlienTut", "AlienArrow"})
        EXPECT_NE(host.world().findTemplate(n), nullptr) << "template \"" << n << "\"";
    // Both lesson halves can be dragged and meet as a drag block's halves do.
    for (const char* n : {"DragBlocktut", "DragBlock2tut"}) {
        const GameObject* half = host.world().findTemplate(n);
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->tag, "Player") << n;
        EXPECT_NE(half->componentOfType("DragNew"), nullptr) << n;
        EXPECT_NE(half->componentOfType("DragCheck"), nullptr) << n;
        EXPECT_NE(half->componentOfType("Appear"), nullptr) << n;
    }
}

}  // namespace
