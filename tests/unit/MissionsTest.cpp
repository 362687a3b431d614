// Mission sets on the real game data: which icon and picture each code gets in
// each environment, the draw's ranges, and how a completed set schedules the
// spawners again (delays, doubled repetitions and the floor of their periods).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/GameHost.h"
#include "round/Appear.h"

namespace {

class MissionSets : public ::testing::Test {
protected:
    GameHost host{HostOptions{}};

    void SetUp() override {
        ASSERT_TRUE(host.load().empty());
        startRound();
    }
    void startRound() {
        host.prefs().setInt("TutorialCheck", 1);
        ASSERT_TRUE(host.loadScene("game"));
        host.frame();
        roundState().StopPlanets = 1;
    }
    Appear& round() { return *host.roundController()->get<Appear>(); }
    World& world() { return host.world(); }

    struct Repeat {
        double delay, period;
        // Orders by delay alone, so repetitions with equal delays may come out of the sort in
        // either order.
        bool operator<(const Repeat& o) const { return delay < o.delay; }
    };
    // The live repetitions of an operation on the round controller, earliest first.
    std::vector<Repeat> repeats(const std::string& op) {
        std::vector<Repeat> out;
        for (const auto& c : world().scheduler().calls())
            if (!c.cancelled && c.repeating && c.owner == &round() && c.op == op)
                out.push_back({c.dueSeconds() - world().time(), c.periodSeconds()});
        std::sort(out.begin(), out.end());
        return out;
    }
    // Finishes the live set; the next frame update completes it.
    void completeSet() {
        roundState().FirstMissionGoal = roundState().SecondMissionGoal = roundState().ThirdMissionGoal = 0;
        roundState().MissionsUpdate = 1;
        host.frame();
    }
};

TEST_F(MissionSets, EachCodeShowsItsFamilysIconAndTheEnvironmentsPicture) {
    struct Case {
        int environment, code;
        const char* icon;
        const char* picture;
        int savedCode;
    };
    const Case cases[] = {
        {1, 1, "red planet", "PurplePlanet", 1},   {1, 2, "redplanet2", "RedPlanet2", 2},
        {1, 6, "Tumbonaut", "Tumbonaut", 6},       {1, 7, "redplanet5", "RedPlanet5", 7},
        {2, 8, "red planet", "LifePlanet6", 8},    {2, 9, "redplanet2", "DragBlockLeft", 2},
        {2, 10, "redplanet3", "LifePlanet2", 10},  {2, 11, "redplanet4", "LifePlanet3", 11},
        {2, 12, "gold planet", "GoldPlanet", 12},  {2, 13, "Tumbonaut", "Tumbonaut", 13},
        {2, 14, "redplanet5", "LifePlanet5", 14},  {3, 15, "red planet", "BigPlanet1", 15},
        {3, 16, "redplanet2", "DragBlockLeft", 2}, {3, 17, "redplanet3", "BigPlanet3", 17},
        {3, 18, "redplanet4", "BigPlanet4", 18},   {3, 19, "gold planet", "GoldPlanet", 19},
        {3, 20, "Tumbonaut", "Tumbonaut", 20},     {3, 21, "redplanet5", "BigPlanet5", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("environment " + std::to_string(c.environment) + ", code " + std::to_string(c.code));
        startRound();  // a fresh scene: the icons wear their own pictures again
        roundState().Environment = c.environment;
        // The code under test in the first slot, two other codes of the range, then the goals.
        const int lowest = 1 + 7 * (c.environment - 1);
        int others[2], n = 0;
        for (int k = lowest; n < 2; ++k)
            if (k != c.code) others[n++] = k;
        for (int v : {c.code, others[0], others[1], 3, 3, 3}) world().random().queueInt(v);
        round().Missions();

        const GameObject* icon = round().FirstMission.get();
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->name, c.icon);
        ASSERT_TRUE(icon->sprite.has_value());
        EXPECT_EQ(icon->sprite->picture, c.picture);
        EXPECT_EQ(roundState().FirstMissionPlanet, c.code);
        EXPECT_EQ(host.prefs().getInt("FirstMissionPlanet"), c.savedCode);
        const float scale = c.code % 7 == 6 ? 0.065f : 0.07f;
        EXPECT_FLOAT_EQ(icon->localScale.x, scale);
    }
}

TEST_F(MissionSets, DrawsDistinctCodesOfTheEnvironmentAndGoalsWithinTheBounds) {
    struct Case {
        int environment, bottom, top;
    };
    for (Case c : {Case{1, 2, 4}, Case{2, 7, 10}, Case{3, 7, 10}, Case{3, 30, 33}}) {
        SCOPED_TRACE("environment " + std::to_string(c.environment) + ", bounds " + std::to_string(c.bottom));
        roundState().Environment = c.environment;
        roundState().FirstMissionGoalBotRange = c.bottom;
        roundState().FirstMissionGoalTopRange = c.top;
        const int lowest = 1 + 7 * (c.environment - 1);
        std::set<int> codesSeen, goalsSeen;
        for (int draw = 0; draw < 200; ++draw) {
            round().Missions();
            const int codes[] = {roundState().FirstMissionPlanet, roundState().SecondMissionPlanet,
                                 roundState().ThirdMissionPlanet};
            EXPECT_EQ(std::set<int>(codes, codes + 3).size(), 3u);
            for (int code : codes) {
                EXPECT_GE(code, lowest);
                EXPECT_LE(code, lowest + 6);
                codesSeen.insert(code);
            }
            for (int goal :
                 {roundState().FirstMissionGoal, roundState().SecondMissionGoal, roundState().ThirdMissionGoal}) {
                EXPECT_GE(goal, c.bottom);
                EXPECT_LE(goal, c.top - 1);
                goalsSeen.insert(goal);
            }
        }
        EXPECT_EQ(codesSeen.size(), 7u) << "every code of the range comes up";
        EXPECT_EQ(goalsSeen.size(), static_cast<size_t>(c.top - c.bottom)) << "both ends of the goal range come up";
    }
}

TEST_F(MissionSets, ACompletedSetSchedulesTheSpawnersByItsCount) {
    struct Case {
        int setsBefore;
        std::vector<double> planetDelays, runDelays;
    };
    const Case cases[] = {
        {3, {2.1}, {4}},           // the 4th set
        {4, {0.1}, {2}},           // the 5th: a new environment
        {14, {0.1}, {2}},          // the 15th: no further environment
        {15, {0.1, 2.1}, {2, 4}},  // the 16th: both repetitions side by side
        {19, {0.1}, {2}},          // the 20th
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("completing set " + std::to_string(c.setsBefore + 1));
        startRound();
        roundState().MissionCount = c.setsBefore;
        roundState().Environment = c.setsBefore < 5 ? 1 : c.setsBefore < 10 ? 2 : 3;
        roundState().SpawnSpeed = 0.41f;
        const float stepped = roundState().Environment < 2 ? 0.38f : 0.393f;
        completeSet();
        auto planets = repeats("RandomAppear");
        auto runs = repeats("TrailSpawn");
        ASSERT_EQ(planets.size(), c.planetDelays.size());
        ASSERT_EQ(runs.size(), c.runDelays.size());
        for (size_t i = 0; i < planets.size(); ++i) {
            EXPECT_NEAR(planets[i].delay, c.planetDelays[i], 1e-6);
            // the period is taken before an environment change resets the value
            EXPECT_NEAR(planets[i].period, stepped, 1e-6);
        }
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i].delay, c.runDelays[i], 1e-6);
    }
}

TEST_F(MissionSets, SpawnerPeriodsKeepAFloorWhileTheStoredValuesGoOn) {
    struct Case {
        float spawnSpeed, tumbowarning;  // before the set's step of -0.017 and -0.07
        double planetPeriod, runPeriod;
    };
    for (Case c : {Case{0.5f, 1.0f, 0.483, 2.93}, Case{0.1f, -0.9f, 0.1, 1.03}, Case{0.01f, -1.5f, 0.1, 1.0},
                   Case{-0.5f, -3.0f, 0.1, 1.0}}) {
        SCOPED_TRACE("SpawnSpeed " + std::to_string(c.spawnSpeed) + ", Tumbowarning " + std::to_string(c.tumbowarning));
        startRound();
        roundState().MissionCount = 20;
        roundState().Environment = 3;
        roundState().SpawnSpeed = c.spawnSpeed;
        roundState().Tumbowarning = c.tumbowarning;
        completeSet();
        EXPECT_NEAR(roundState().SpawnSpeed, c.spawnSpeed - 0.017f, 1e-5);
        EXPECT_NEAR(roundState().Tumbowarning, c.tumbowarning - 0.07f, 1e-5);
        auto planets = repeats("RandomAppear");
        auto runs = repeats("TrailSpawn");
        ASSERT_EQ(planets.size(), 2u);
        ASSERT_EQ(runs.size(), 2u);
        for (auto& p : planets) EXPECT_NEAR(p.period, c.planetPeriod, 1e-5);
        for (auto& r : runs) EXPECT_NEAR(r.period, c.runPeriod, 1e-5);
    }
}

TEST_F(MissionSets, AnExtraLifeRestartsTheSpawnersWithTheSameFloor) {
    roundState().SpawnSpeed = -0.2f;
    roundState().Tumbowarning = -2.5f;
    roundState().ExtraLifeTrigger = 1;
    host.frame();
    EXPECT_EQ(roundState().ExtraLifeTrigger, 0);
    auto planets = repeats("RandomAppear");
    auto runs = repeats("TrailSpawn");
    ASSERT_EQ(planets.size(), 1u);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(planets[0].delay, 1.6, 1e-6);
    EXPECT_NEAR(planets[0].period, 0.1, 1e-6);
    EXPECT_NEAR(runs[0].delay, 3.5, 1e-6);
    EXPECT_NEAR(runs[0].period, 1.0, 1e-6);
}

}  // namespace
