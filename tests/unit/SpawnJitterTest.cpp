// The spawner's size jitter j makes a planet 2j bigger on each axis, the picture
// and the touch area alike: a planet looks as big as the area that takes its tap.
#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "round/Appear.h"
#include "tests/unit/RoundFixture.h"

namespace {

class SpawnJitter : public RoundFixture {
protected:
    void SetUp() override {
        RoundFixture::SetUp();
        if (HasFatalFailure()) return;
        roundState().HeatCheck = 1;
        roundState().StopPlanets = 0;
        roundState().AstroidActive = 0;
        host.prefs().setFloat("PlanetCount", 0);
        host.prefs().setInt("TrailFlag", 0);
    }
    // One spawner call with the given draws: place (0, 0), jitter j, then the integer draws.
    void spawn(float j, std::initializer_list<int> ints) {
        for (float r : {0.0f, 0.0f, j}) host.world().random().queueReal(r);
        for (int i : ints) host.world().random().queueInt(i);
        host.world().invoke(host.roundController(), "RandomAppear");
    }
    // How much bigger than its template the picture and the touch area of the instance are.
    struct Growth {
        float picture, touch;
    };
    Growth growth(const std::string& templateName) {
        const GameObject* proto = host.world().findTemplate(templateName);
        GameObject* planet = host.world().find(templateName + "(Clone)");
        if (!proto || !planet || !proto->trigger || !planet->trigger) return {-1, -1};
        const GameObject* body = planet->child(0);
        if (!body || !body->sprite) return {-1, -1};
        // The picture sits on the child; its own pop-in animation is left out.
        float picture = planet->worldScale().x / proto->localScale.x;
        float touch = planet->worldTrigger()->radius / proto->worldTrigger()->radius;
        return {picture - 1, touch - 1};
    }
};

TEST_F(SpawnJitter, PictureAndTouchAreaGrowByTwiceTheJitter) {
    struct Case {
        const char* what;
        int environment;
        std::initializer_list<int> ints;  // rare draw, combo draw, alien draw, kind draw(s)
        const char* templateName;
        float j;
    };
    const Case cases[] = {
        {"ordinary planet, largest jitter", 1, {50, 1, 1, 1}, "PurplePlanet", 0.05f},
        {"ordinary planet, shrinking jitter", 1, {50, 1, 1, 4}, "RedPlanet3", -0.02f},
        {"gold planet in the third environment",
         3,
         {50, 1, 1, 2, 2},
         "GoldPlanet",
         0.05f},  // the kind is drawn twice there
        {"combo planet", 1, {50, 14}, "ComboPlanet", 0.04f},
        {"rare planet", 1, {4, 1, 1, 2}, "RarePlanet", 0.03f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (GameObject* o : host.world().objects())
            if (o->tag == "Planet") host.world().destroy(o);
        host.frame();
        host.prefs().setFloat("PlanetCount", 0);
        roundState().Environment = c.environment;
        spawn(c.j, c.ints);
        Growth g = growth(c.templateName);
        EXPECT_NEAR(g.picture, 2 * c.j, 1e-4f);
        EXPECT_NEAR(g.touch, 2 * c.j, 1e-4f);
    }
}

TEST_F(SpawnJitter, PlanetsWithoutJitterKeepTheirTemplateSize) {
    roundState().Environment = 2;
    roundState().RandomTopRange = 3;
    spawn(0.05f, {50, 1, 1, 4, 1});  // kind 4, first template of the cell: "RedPlanet3", no jitter there
    Growth g = growth("RedPlanet3");
    EXPECT_NEAR(g.picture, 0, 1e-6f);
    EXPECT_NEAR(g.touch, 0, 1e-6f);
}

}  // namespace
