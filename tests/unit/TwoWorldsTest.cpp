// Two runs of the app in one process play two games apart: each world holds
// its own round state, so a game stepped between another's frames, or on
// another thread at the same time, plays as it does alone (what lets one
// process check many replays).
#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>

#include "app/Autoplay.h"
#include "app/GameHost.h"
#include "round/Appear.h"

namespace {

constexpr int Frames = 60 * 240;  // four minutes of play: rounds lost, sets done, an environment change

struct Game {
    explicit Game(unsigned seed) : host(options(seed)) {
        EXPECT_TRUE(host.load().empty());
        EXPECT_TRUE(host.loadScene("game"));
    }
    static HostOptions options(unsigned seed) {
        HostOptions o;
        o.seed = seed;
        return o;
    }
    void step() {
        player.beforeFrame(host);
        host.frame();
        player.afterFrame(host, 0);
    }
    // What the game reached, and the round state it holds.
    std::string outcome() {
        host.world().makeCurrent();
        std::string out = player.report(host).json();
        for (const auto& [name, ptr] : host.world().staticFields().all())
            std::visit([&, n = name](auto* p) { out += " " + n + "=" + describe(*p); }, ptr);
        return out;
    }
    static std::string describe(const Vec3& v) {
        return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
    }
    template <class T>
    static std::string describe(T v) {
        return std::to_string(v);
    }
    GameHost host;
    Autoplay player;
};

std::string playAlone(unsigned seed) {
    Game run(seed);
    for (int f = 0; f < Frames; ++f) run.step();
    return run.outcome();
}

}  // namespace

TEST(TwoWorlds, GamesSteppedInTurnPlayAsEachAlone) {
    const std::string alone3 = playAlone(3), alone8 = playAlone(8);
    ASSERT_NE(alone3, alone8);  // two different games
    Game a(3), b(8);
    for (int f = 0; f < Frames; ++f) {
        a.step();
        b.step();
        // Each reads its own score, whichever world ran last.
        a.host.world().makeCurrent();
        const int scoreA = roundState().Score;
        b.host.world().makeCurrent();
        ASSERT_EQ(roundState().Score, *std::get<int*>(*b.host.world().staticFields().find("Score")));
        ASSERT_EQ(scoreA, *std::get<int*>(*a.host.world().staticFields().find("Score")));
    }
    EXPECT_EQ(a.outcome(), alone3);
    EXPECT_EQ(b.outcome(), alone8);
    // Both games got somewhere.
    a.host.world().makeCurrent();
    EXPECT_GT(a.player.report(a.host).score + a.player.report(a.host).bestScore, 0);
    EXPECT_GT(b.player.report(b.host).bestScore + b.player.report(b.host).score, 0);
}

// Twelve minutes each, on two threads at once: a round lost, storms, a video
// watched, the third environment reached. The numbers are the two games' own,
// each played alone.
TEST(TwoWorlds, GamesOnTwoThreadsAtOncePlayAsEachAlone) {
    struct Expected {
        unsigned seed;
        int score, bestScore, level, setsCompleted, tumbonautsSaved, roundsLost, storms, videosShown;
        double livesLost;
    };
    const Expected games[] = {
        {3, 6234, 7365, 9, 18, 171, 1, 2, 1, 3.0},
        {8, 7848, 7848, 12, 21, 168, 1, 3, 1, 3.5},
    };
    constexpr int Minutes = 12;
    AutoplayReport reports[2];
    bool ownWorld[2] = {true, true};
    std::barrier everyMinute(2);  // keeps the two games in step, so they run side by side throughout
    auto play = [&](int i) {
        Game run(games[i].seed);
        for (int minute = 0; minute < Minutes; ++minute) {
            everyMinute.arrive_and_wait();
            for (int f = 0; f < 60 * 60; ++f) run.step();
            ownWorld[i] = ownWorld[i] && &World::current() == &run.host.world();
        }
        reports[i] = run.player.report(run.host);
    };
    std::thread first(play, 0), second(play, 1);
    first.join();
    second.join();
    EXPECT_EQ(World::currentOrNull(), nullptr);  // this thread never stepped a world
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("seed " + std::to_string(games[i].seed));
        const Expected& e = games[i];
        const AutoplayReport& r = reports[i];
        EXPECT_TRUE(ownWorld[i]);
        EXPECT_EQ(r.frames, 60 * 60 * Minutes);
        EXPECT_EQ(r.score, e.score);
        EXPECT_EQ(r.bestScore, e.bestScore);
        EXPECT_EQ(r.level, e.level);
        EXPECT_EQ(r.setsCompleted, e.setsCompleted);
        EXPECT_EQ(r.environmentReached, 3);
        EXPECT_EQ(r.tumbonautsSaved, e.tumbonautsSaved);
        EXPECT_EQ(r.livesLost, e.livesLost);
        EXPECT_EQ(r.roundsLost, e.roundsLost);
        EXPECT_EQ(r.storms, e.storms);
        EXPECT_EQ(r.videosShown, e.videosShown);
    }
}
