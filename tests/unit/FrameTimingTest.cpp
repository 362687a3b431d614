// Real time into fixed game steps and paced presents, on a fake clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "app/FrameTiming.h"

namespace {

constexpr std::uint64_t PerSecond = 1'000'000'000;  // a nanosecond counter, like SDL's on Linux

// Runs passes at the given instants (counts from 0) and returns the steps run by each.
std::vector<int> stepsAt(const std::vector<std::uint64_t>& instants) {
    FixedSteps steps(PerSecond);
    std::vector<int> out;
    std::uint64_t last = 0;
    for (std::uint64_t t : instants) {
        out.push_back(steps.advance(t - last));
        last = t;
    }
    return out;
}

// Passes at a steady rate for `seconds`, on whole counts as a real counter reads.
std::vector<std::uint64_t> steady(double hz, int seconds) {
    std::vector<std::uint64_t> t;
    const auto n = static_cast<std::uint64_t>(hz * seconds + 0.5);
    for (std::uint64_t i = 1; i <= n; ++i) t.push_back(i * PerSecond * seconds / n);
    return t;
}

int total(const std::vector<int>& v) {
    int s = 0;
    for (int x : v) s += x;
    return s;
}

// Steps run ahead of time (one inside each of three gestures' handlers) are
// paid by the passes after them: ten seconds at 60 Hz are still 600 steps.
TEST(FixedSteps, EarlyStepsArePaidLater) {
    FixedSteps steps(PerSecond);
    std::uint64_t last = 0;
    int ran = 0;
    const std::vector<std::uint64_t> instants = steady(60, 10);
    for (size_t i = 0; i < instants.size(); ++i) {
        if (i == 100 || i == 101 || i == 300) {
            steps.takeEarly();
            ++ran;
        }
        ran += steps.advance(instants[i] - last);
        last = instants[i];
    }
    EXPECT_EQ(ran, 600);
    // A stall drops the time owed, and the early steps with it.
    steps.takeEarly();
    EXPECT_EQ(steps.advance(PerSecond / 2), FixedSteps::MaxStepsPerPass);
    EXPECT_EQ(steps.advance(PerSecond / 60), 1);
}

struct RateCase {
    const char* name;
    double hz;
};

class StepsPerSecondTest : public ::testing::TestWithParam<RateCase> {};

// Ten seconds of real time are 600 steps at every display rate, and every
// second on the way has its 60.
TEST_P(StepsPerSecondTest, SixtyStepsEverySecond) {
    const double hz = GetParam().hz;
    std::vector<int> steps = stepsAt(steady(hz, 10));
    EXPECT_EQ(total(steps), 600);
    const auto perSecond = static_cast<size_t>(hz + 0.5);
    int ran = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        ran += steps[i];
        if ((i + 1) % perSecond == 0) {
            EXPECT_EQ(ran, 60 * static_cast<int>((i + 1) / perSecond)) << "pass " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, StepsPerSecondTest,
                         ::testing::Values(RateCase{"Hz144", 144}, RateCase{"Hz120", 120}, RateCase{"Hz60", 60},
                                           RateCase{"Hz30", 30}, RateCase{"Hz24", 24}),
                         [](const auto& info) { return std::string(info.param.name); });

// A 60 Hz display runs one step a pass, also when each pass comes a little
// early or late: never none in one pass and two in the next.
TEST(FixedSteps, SixtyHertzWithJitterRunsOneStepEachPass) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<std::int64_t> jitter(-4'000'000, 4'000'000);  // +-4 ms
    std::vector<std::uint64_t> t;
    for (std::uint64_t i = 1; i <= 600; ++i) t.push_back(i * PerSecond / 60 + jitter(rng));
    for (int s : stepsAt(t)) EXPECT_EQ(s, 1);
}

// Passes at uneven intervals (2 to 45 ms): the steps always match the real time
// that has passed, a step of 1/60 s each, give or take the half step it starts at.
TEST(FixedSteps, UnevenPassesKeepToRealTime) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::uint64_t> interval(2'000'000, 45'000'000);
    FixedSteps steps(PerSecond);
    std::uint64_t now = 0;
    long ran = 0;
    while (now < 30 * PerSecond) {
        std::uint64_t dt = interval(rng);
        now += dt;
        ran += steps.advance(dt);
        EXPECT_EQ(ran, static_cast<long>((now * 60 + PerSecond / 2) / PerSecond));
    }
}

// A stall of any length runs a few catch-up steps, then the game goes on at
// its rate: the time beyond those steps is dropped.
TEST(FixedSteps, StallRunsBoundedCatchUp) {
    for (std::uint64_t stall : {PerSecond / 10, PerSecond, 30 * PerSecond, 3600 * PerSecond}) {
        FixedSteps steps(PerSecond);
        for (int i = 0; i < 60; ++i) EXPECT_EQ(steps.advance(PerSecond / 60), 1);
        EXPECT_EQ(steps.advance(stall), FixedSteps::MaxStepsPerPass) << stall;
        int after = 0;
        for (int i = 0; i < 60; ++i) after += steps.advance(PerSecond / 60);
        EXPECT_EQ(after, 60) << stall;
    }
}

// Coming back from away: the time away is forgotten.
TEST(FixedSteps, ResetForgetsTheTimeOwed) {
    FixedSteps steps(PerSecond);
    EXPECT_EQ(steps.advance(PerSecond / 60 - 1000), 1);  // half a step owed from the start
    steps.reset();
    EXPECT_EQ(steps.advance(PerSecond / 120 - 1000), 0);
    EXPECT_EQ(steps.advance(2000), 1);
}

// Presents at most the target rate: a renderer that returns at once (no real
// vsync) waits the rest of each beat; one that waits for a 60 Hz display waits
// about nothing; one for a 144 Hz display presents at the first refresh after
// each beat, 60 times a second on average.
TEST(FramePacer, PresentsAtMostTheTargetRate) {
    struct Display {
        const char* name;
        std::uint64_t refresh;  // 0: presenting returns at once
        std::uint64_t drawCost;
    };
    for (Display d : {Display{"no vsync", 0, 2'000'000}, Display{"60 Hz", PerSecond / 60, 2'000'000},
                      Display{"144 Hz", PerSecond / 144, 1'000'000}, Display{"no vsync, free draw", 0, 0}}) {
        FramePacer pacer(PerSecond);
        std::uint64_t now = 123;
        int presents = 0;
        std::uint64_t waited = 0;
        while (now < 10 * PerSecond) {
            now += d.drawCost;
            if (d.refresh) now = (now / d.refresh + 1) * d.refresh;  // the present waits for the next refresh
            ++presents;
            std::uint64_t wait = pacer.afterPresent(now, 60);
            waited += wait;
            now += wait;
        }
        EXPECT_GE(presents, 599) << d.name;
        EXPECT_LE(presents, 601) << d.name;
        if (d.refresh == PerSecond / 60) {
            EXPECT_LT(waited, PerSecond / 10) << d.name;
        }
    }
}

// A frame that came a little late is made up by the next one coming at once;
// one far behind starts a new beat instead of hurrying to make up.
TEST(FramePacer, LateFramesKeepTheBeatOrStartANewOne) {
    FramePacer pacer(PerSecond);
    const std::uint64_t beat = (PerSecond + 59) / 60;
    EXPECT_EQ(pacer.afterPresent(0, 60), beat);
    EXPECT_EQ(pacer.afterPresent(beat + 500, 60), beat - 500);
    // Half a beat late: the next frame is due at once, then the beat holds.
    EXPECT_EQ(pacer.afterPresent(3 * beat + beat / 2, 60), 0u);
    EXPECT_EQ(pacer.afterPresent(3 * beat + beat / 2 + 100, 60), beat / 2 - 100 + (beat % 2));
    // 100 ms late: a new beat from there, no burst of frames.
    const std::uint64_t late = 4 * beat + PerSecond / 10;
    EXPECT_EQ(pacer.afterPresent(late, 60), 0u);
    EXPECT_EQ(pacer.afterPresent(late + 1000, 60), beat - 1000);
    pacer.reset();
    EXPECT_EQ(pacer.afterPresent(late + 7, 30), (PerSecond + 29) / 30);
}

}  // namespace
