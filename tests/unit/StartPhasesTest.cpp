// The start's phases: the process's start read from the kernel's record, the
// time run and waited sharpening it, and the phases kept in order, once each.
#include <gtest/gtest.h>

#include <thread>

#include "app/Bench.h"
#include "app/StartPhases.h"

namespace {

TEST(StartPhases, StartTicksAreTheTwentySecondFieldWhateverTheCommandName) {
    struct Case {
        const char* what;
        const char* line;
        std::optional<long long> ticks;
    };
    const Case cases[] = {
        {"plain", "4242 (tumbo) S 1 4242 4242 0 -1 4194304 99 0 0 0 0 0 0 0 20 0 1 0 2203795 3133440 359", 2203795},
        {"spaces and parentheses in the name",
         "7 (a) b (c) R 1 7 7 0 -1 4194304 99 0 0 0 0 0 0 0 20 0 1 0 123 3133440 359", 123},
        {"cut short", "4242 (tumbo) S 1 4242 4242 0 -1 4194304 99 0 0", std::nullopt},
        {"no name", "4242 tumbo S 1", std::nullopt},
        {"not a number", "4242 (tumbo) S 1 4242 4242 0 -1 4194304 99 0 0 0 0 0 0 0 20 0 1 0 12x 3133440", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(startTicksFromStat(c.line), c.ticks) << c.what;
}

// The time run or waited for a processor sharpens the kernel's tick.
TEST(StartPhases, BusyTimeSharpensTheKernelsTick) {
    struct Case {
        const char* what;
        double sinceTickStart, busy, expected;
    };
    // Ticks of 10 ms: the start lies between 0.10 and 0.11 s ago.
    const Case cases[] = {
        {"busy time within the tick", 0.11, 0.104, 0.104},
        {"at the tick's near end", 0.11, 0.11, 0.11},
        {"more than the kernel's figure (clocks read apart)", 0.11, 0.12, 0.11},
        {"the process also slept: the middle of the tick", 0.11, 0.03, 0.105},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(secondsSinceProcessStart(c.sinceTickStart, 0.01, c.busy), c.expected, 1e-9) << c.what;
}

TEST(StartPhases, PhasesKeepTheirOrderAndTheirFirstTime) {
    const auto origin = StartPhases::Clock::now();
    StartPhases p(origin);
    p.markAt("window", origin + std::chrono::milliseconds(30));
    p.markAt("sdl_init", origin + std::chrono::milliseconds(12));
    p.markAt("window", origin + std::chrono::milliseconds(90));
    ASSERT_EQ(p.phases().size(), 2u);
    EXPECT_EQ(p.phases()[0].first, "to_window_ms");
    EXPECT_DOUBLE_EQ(p.phases()[0].second, 30);
    EXPECT_EQ(p.phases()[1].first, "to_sdl_init_ms");
    EXPECT_EQ(startPhasesJson(p.phases()), "{\"to_window_ms\":30.000,\"to_sdl_init_ms\":12.000}");
}

// The process's own record counts from before main: its "to_main_ms" is the
// time up to main's entry, and the origin does not move once found.
TEST(StartPhases, TheProcessRecordStartsBeforeMain) {
    StartPhases::beginProcess();
    StartPhases& p = StartPhases::process();
    ASSERT_FALSE(p.phases().empty());
    EXPECT_EQ(p.phases()[0].first, "to_main_ms");
    EXPECT_GE(p.phases()[0].second, 0);
    const auto origin = p.origin();
    StartPhases::beginProcess();
    EXPECT_EQ(p.origin(), origin);
#ifdef __linux__
    EXPECT_TRUE(p.fromProcessCreation());
#endif
    EXPECT_NE(startReportJson(p).find("\"start_phases_ms\":{\"to_main_ms\":"), std::string::npos);
}

}  // namespace
