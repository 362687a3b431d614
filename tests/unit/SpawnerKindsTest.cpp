// The planet spawner's kind table: which template each kind draw gives in each
// environment, the gold rush at the maximum combo, and the ranges the draws ask
// for (queued draws ignore their range, so the ranges are checked on their own).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/GameHost.h"
#include "round/Appear.h"
#include "tests/unit/RoundFixture.h"

namespace {

// Every template an ordinary spawner call can add.
const char* const OrdinaryPlanets[] = {
    "PurplePlanet", "GoldPlanet",  "RedPlanet2", "RedPlanet3", "RedPlanet4", "RedPlanet5", "LifePlanet2", "LifePlanet3",
    "LifePlanet5",  "LifePlanet6", "BigPlanet1", "BigPlanet2", "BigPlanet3", "BigPlanet4", "BigPlanet5",  "Drag Block"};

class SpawnerKinds : public RoundFixture {
protected:
    void SetUp() override {
        RoundFixture::SetUp();
        if (HasFatalFailure()) return;
        // Only the calls the test makes: the round's own spawner and runs stay off.
        host.roundController()->get<Appear>()->cancelAll();
    }
    // Clears the board, then runs one spawner call at (0, 0) with these integer
    // draws after the rare, combo and alien draws (which add nothing here).
    void spawn(int environment, int multiplier, int goldSinceMiss, std::vector<int> kindDraws) {
        for (const char* t : OrdinaryPlanets)
            for (GameObject* o : host.world().findAll(std::string(t) + "(Clone)")) host.world().destroy(o);
        host.frame();
        roundState().HeatCheck = 1;
        roundState().StopPlanets = 0;
        roundState().AstroidActive = 0;
        roundState().Spaceship = 0;
        roundState().RandomTopRange = 3;
        roundState().Environment = environment;
        roundState().multiplyer = multiplier;
        roundState().GoldTappedAfter = goldSinceMiss;
        host.prefs().setFloat("PlanetCount", 0);
        host.prefs().setInt("TrailFlag", 0);
        Random& r = host.world().random();
        r.clearQueues();
        for (float v : {0.0f, 0.0f, 0.0f}) r.queueReal(v);
        for (int v : {50, 1, 1}) r.queueInt(v);
        for (int v : kindDraws) r.queueInt(v);
        r.recordIntRanges(true);
        host.world().invoke(host.roundController(), "RandomAppear", "Appear");
        ranges = r.intRanges();
        r.recordIntRanges(false);
    }
    // The one ordinary planet on the board ("" when none, "several" when more).
    std::string added() {
        std::string found;
        for (const char* t : OrdinaryPlanets) {
            size_t n = host.world().findAll(std::string(t) + "(Clone)").size();
            if (n == 0) continue;
            if (n > 1 || !found.empty()) return "several";
            found = t;
        }
        return found;
    }
    std::vector<std::pair<int, int>> ranges;
};

TEST_F(SpawnerKinds, KindTableByEnvironment) {
    struct Case {
        int environment;
        std::vector<int> draws;  // kind draw(s), then the look draw of a two-template cell
        const char* planet;
    };
    const Case cases[] = {
        {1, {1}, "PurplePlanet"},
        {1, {2}, "GoldPlanet"},
        {1, {3}, "RedPlanet2"},
        {1, {4}, "RedPlanet3"},
        {1, {5}, "RedPlanet4"},
        {1, {6}, "RedPlanet5"},
        {2, {1, 1}, "PurplePlanet"},
        {2, {1, 2}, "LifePlanet6"},
        {2, {2}, "GoldPlanet"},
        {2, {3}, "Drag Block"},
        {2, {4, 1}, "RedPlanet3"},
        {2, {4, 2}, "LifePlanet2"},
        {2, {5, 1}, "RedPlanet4"},
        {2, {5, 2}, "LifePlanet3"},
        {2, {6, 1}, "RedPlanet5"},
        {2, {6, 2}, "LifePlanet5"},
        // the third environment draws the kind twice; the second draw counts
        {3, {3, 1, 1}, "LifePlanet6"},
        {3, {3, 1, 2}, "BigPlanet1"},
        {3, {1, 2}, "GoldPlanet"},
        {3, {1, 3}, "Drag Block"},
        {3, {1, 4, 1}, "LifePlanet2"},
        {3, {1, 4, 2}, "BigPlanet2"},
        {3, {1, 5, 1}, "LifePlanet3"},
        {3, {1, 5, 2}, "BigPlanet3"},
        {3, {1, 6, 1}, "LifePlanet5"},
        {3, {1, 6, 2}, "BigPlanet4"},
        {3, {1, 7}, "BigPlanet5"},
    };
    for (const Case& c : cases) {
        spawn(c.environment, 1, 0, c.draws);
        std::string draws;
        for (int d : c.draws) draws += std::to_string(d) + " ";
        EXPECT_EQ(added(), c.planet) << "environment " << c.environment << ", draws " << draws;
        EXPECT_FLOAT_EQ(host.prefs().getFloat("PlanetCount"), 1.0f) << c.planet;
    }
}

// At x20, until more than 100 gold planets have been broken since the last miss,
// every kind but 3 becomes a gold planet.
TEST_F(SpawnerKinds, GoldRushAtTheMaximumCombo) {
    struct Case {
        int environment, multiplier, goldSinceMiss;
        std::vector<int> draws;
        const char* planet;
    };
    const Case cases[] = {
        {1, 20, 0, {1}, "GoldPlanet"},
        {1, 20, 100, {6}, "GoldPlanet"},
        {1, 20, 101, {1}, "PurplePlanet"},
        {1, 19, 0, {1}, "PurplePlanet"},
        {1, 20, 0, {3}, "RedPlanet2"},
        {2, 20, 100, {4}, "GoldPlanet"},  // no look draw: the gold cell has one template
        {2, 20, 50, {3}, "Drag Block"},
        {3, 20, 100, {1, 7}, "GoldPlanet"},
        {3, 20, 101, {1, 7}, "BigPlanet5"},
    };
    for (const Case& c : cases) {
        spawn(c.environment, c.multiplier, c.goldSinceMiss, c.draws);
        EXPECT_EQ(added(), c.planet) << "environment " << c.environment << ", x" << c.multiplier << ", "
                                     << c.goldSinceMiss << " gold since the miss, kind " << c.draws.back();
    }
}

// The ranges of the draws, upper bounds excluded: rare 1..99, combo 1..21, alien
// 1..24, kind 1..6 (then 1..7 in the third environment), the look 1..RandomTopRange-1.
TEST_F(SpawnerKinds, DrawRanges) {
    using Ranges = std::vector<std::pair<int, int>>;
    const Ranges opening = {{1, 100}, {1, 22}, {1, 25}};
    struct Case {
        int environment;
        std::vector<int> draws;
        Ranges kindRanges;
    };
    const Case cases[] = {
        {1, {1}, {{1, 7}}},
        {1, {3}, {{1, 7}}},
        {2, {1, 1}, {{1, 7}, {1, 3}}},
        {2, {3}, {{1, 7}}},
        {3, {1, 7}, {{1, 7}, {1, 8}}},
        {3, {1, 4, 2}, {{1, 7}, {1, 8}, {1, 3}}},
    };
    for (const Case& c : cases) {
        spawn(c.environment, 1, 0, c.draws);
        Ranges expected = opening;
        expected.insert(expected.end(), c.kindRanges.begin(), c.kindRanges.end());
        EXPECT_EQ(ranges, expected) << "environment " << c.environment << ", kind " << c.draws.front();
    }
    // A larger RandomTopRange makes the first template of a cell rarer.
    roundState().Environment = 2;
    roundState().RandomTopRange = 6;
    host.prefs().setFloat("PlanetCount", 0);
    Random& r = host.world().random();
    for (float v : {0.0f, 0.0f, 0.0f}) r.queueReal(v);
    for (int v : {50, 1, 1, 4, 1}) r.queueInt(v);
    r.recordIntRanges(true);
    host.world().invoke(host.roundController(), "RandomAppear", "Appear");
    EXPECT_EQ(r.intRanges().back(), (std::pair<int, int>{1, 6}));
    r.recordIntRanges(false);
}

}  // namespace
