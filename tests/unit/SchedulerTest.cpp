// Scheduled calls: game time, due-time then scheduling order, calls made while
// a pass runs, repeats, cancelling and time scale.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Scheduler.h"
#include "platform/World.h"

namespace {

// Entries are "op:object@frame".
std::vector<std::string> log_;

class Caller : public ComponentOf<Caller> {
public:
    void a() { note("A"); }
    void b() { note("B"); }
    void c() { note("C"); }
    // Schedules A with no delay from inside a call.
    void scheduleA() {
        note("ScheduleA");
        schedule("A", 0);
    }
    // Schedules A with a negative delay from inside a call.
    void scheduleANegative() {
        note("ScheduleANegative");
        schedule("A", -3);
    }
    // Schedules itself again with no delay.
    void again() {
        note("Again");
        schedule("Again", 0);
    }
    void cancelB() {
        note("CancelB");
        cancel("B");
    }
    // A repeat that stops itself on its second run.
    void twice() {
        note("Twice");
        if (++runs == 2) cancel("Twice");
    }
    int runs = 0;

private:
    void note(const std::string& op) {
        log_.push_back(op + ":" + object().name + "@" + std::to_string(world().frameCount()));
    }
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = ComponentRegistry::instance();
        if (!r.find("SchedulerCaller"))
            r.add<Caller>("SchedulerCaller")
                .op<&Caller::a>("A")
                .op<&Caller::b>("B")
                .op<&Caller::c>("C")
                .op<&Caller::scheduleA>("ScheduleA")
                .op<&Caller::scheduleANegative>("ScheduleANegative")
                .op<&Caller::again>("Again")
                .op<&Caller::cancelB>("CancelB")
                .op<&Caller::twice>("Twice");
        w.makeCurrent();
        log_.clear();
        p = add("P");
        q = add("Q");
    }

    Component* add(const std::string& name) {
        auto proto = std::make_unique<GameObject>();
        proto->name = name;
        proto->addComponent(ComponentRegistry::instance().create("SchedulerCaller"));
        GameObject* o = w.instantiate(*proto);
        w.rename(o, name);
        return o->components()[0].get();
    }

    void frames(int n, double seconds) {
        for (int i = 0; i < n; ++i) w.frame(seconds);
    }

    World w;
    Component* p = nullptr;
    Component* q = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(SchedulerTest, OnePassRunsByDueTimeThenBySchedulingOrder) {
    p->schedule("C", 0.3);
    q->schedule("A", 0.1);
    p->schedule("B", 0.1);
    p->schedule("A", 0.2);
    q->schedule("B", 0.1);
    w.frame(1.0 / 3);
    EXPECT_EQ(log_, (Log{"A:Q@1", "B:P@1", "B:Q@1", "A:P@1", "C:P@1"}));
    EXPECT_EQ(w.scheduler().size(), 0u);
}

struct DelayCase {
    const char* name;
    double delay;
    float timeScale;
    double frameSeconds;
    int runsInFrame;  // 1-based
};

void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.name; }

class SchedulerDelayTest : public SchedulerTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(SchedulerDelayTest, RunsInTheFrameTheDelayOfGameTimeHasPassed) {
    const DelayCase& c = GetParam();
    w.setTimeScale(c.timeScale);
    p->schedule("A", c.delay);
    frames(c.runsInFrame + 3, c.frameSeconds);
    EXPECT_EQ(log_, Log{"A:P@" + std::to_string(c.runsInFrame)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerDelayTest,
    ::testing::Values(DelayCase{"NoDelay", 0, 1, 0.25, 1}, DelayCase{"NegativeDelay", -2, 1, 0.25, 1},
                      DelayCase{"ExactlyTwoFrames", 0.5, 1, 0.25, 2}, DelayCase{"PartOfAFrame", 0.6, 1, 0.25, 3},
                      DelayCase{"HalfSpeed", 0.5, 0.5f, 0.25, 4}, DelayCase{"DoubleSpeed", 1.0, 2, 0.25, 2},
                      DelayCase{"LongFramesAreCapped", 0.9, 1, 2.0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, StoppedGameTimeHoldsEveryCall) {
    p->schedule("A", 0.5);
    q->repeat("B", 0.25, 0.25);
    w.frame(0.1);
    w.setTimeScale(0);
    frames(20, 0.25);
    EXPECT_EQ(log_, Log{});
    w.setTimeScale(1);
    w.frame(0.25);
    w.frame(0.25);
    EXPECT_EQ(log_, (Log{"B:Q@22", "A:P@23", "B:Q@23"}));
}

TEST_F(SchedulerTest, NoDelayCallMadeInsideACallWaitsForTheNextPass) {
    p->schedule("ScheduleA", 0);
    q->schedule("Again", 0);
    frames(3, 0.1);
    EXPECT_EQ(log_, (Log{"ScheduleA:P@1", "Again:Q@1", "A:P@2", "Again:Q@2", "Again:Q@3"}));
}

TEST_F(SchedulerTest, NegativeDelayInsideACallAlsoWaitsAndKeepsSchedulingOrder) {
    // B is due now; A, scheduled later with a negative delay, is not earlier than B.
    p->schedule("ScheduleANegative", 0);
    w.frame(0.1);
    q->schedule("B", 0);
    p->schedule("C", -5);
    w.frame(0.1);
    EXPECT_EQ(log_, (Log{"ScheduleANegative:P@1", "A:P@2", "B:Q@2", "C:P@2"}));
}

TEST_F(SchedulerTest, RepeatRunsAfterTheDelayThenEveryPeriod) {
    p->repeat("A", 0.5, 1.0);
    frames(12, 0.25);  // three seconds
    EXPECT_EQ(log_, (Log{"A:P@2", "A:P@6", "A:P@10"}));
}

struct PeriodCase {
    const char* name;
    double period;
    int runsInOneSecond;
};

void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

class SchedulerPeriodTest : public SchedulerTest, public ::testing::WithParamInterface<PeriodCase> {};

// Counted over one second of game time in frames of 1/60 s. The clock counts
// whole ticks, so the count is exact; a repeat runs at most once a frame.
TEST_P(SchedulerPeriodTest, PeriodSetsTheRunsPerSecond) {
    const PeriodCase& c = GetParam();
    p->repeat("A", 0, c.period);
    frames(60, 1.0 / 60);
    EXPECT_EQ(static_cast<int>(log_.size()), c.runsInOneSecond);
}

INSTANTIATE_TEST_SUITE_P(Cases, SchedulerPeriodTest,
                         ::testing::Values(PeriodCase{"Quarter", 0.25, 5},  // at 0 (in frame 1), 0.25, 0.5, 0.75 and 1
                                           PeriodCase{"Tenth", 0.1, 11},
                                           // 0 and less cannot repeat: one frame (1/60 s) instead.
                                           PeriodCase{"Zero", 0, 60}, PeriodCase{"Negative", -1, 60},
                                           // Shorter than a frame: once a frame, never a burst.
                                           PeriodCase{"Hundredth", 0.01, 60}, PeriodCase{"Thousandth", 0.001, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, RepeatThatFellBehindRunsOnceAPassAndKeepsItsBeat) {
    // Quarter-second frames against a 0.1 s period: one run a frame, not two or three.
    p->repeat("A", 0, 0.1);
    frames(2, 0.25);
    EXPECT_EQ(log_, (Log{"A:P@1", "A:P@2"}));
    // Back at short frames it keeps to its beat of 0.1 s: next at 0.6, then 0.7.
    frames(4, 0.05);
    EXPECT_EQ(log_, (Log{"A:P@1", "A:P@2", "A:P@4", "A:P@6"}));
}

TEST_F(SchedulerTest, DelaysEndExactlyAtFrameBoundariesWhateverTheClockReads) {
    // Nine frames of 1/60 s are 0.15 s, at any clock value.
    for (int start = 0; start < 240; ++start) {
        log_.clear();
        p->schedule("A", 0.15);
        frames(8, 1.0 / 60);
        ASSERT_EQ(log_, Log{}) << "ran early after " << start << " frames";
        frames(1, 1.0 / 60);
        ASSERT_EQ(log_.size(), 1u) << "not due in the ninth frame after " << start << " frames";
        frames(start % 7, 1.0 / 60);
    }
}

TEST_F(SchedulerTest, CancelStopsOneOperationOfOneComponent) {
    p->schedule("A", 0.1);
    p->schedule("A", 0.2);
    p->repeat("B", 0.1, 0.1);
    q->schedule("A", 0.1);
    p->cancel("A");
    EXPECT_FALSE(w.scheduler().has(p, "A"));
    EXPECT_TRUE(w.scheduler().has(p, "B"));
    EXPECT_TRUE(w.scheduler().has(q, "A"));
    w.frame(0.25);
    // B is due at 0.1 and 0.2, but a repeat runs once a pass.
    EXPECT_EQ(log_, (Log{"B:P@1", "A:Q@1"}));

    log_.clear();
    p->cancelAll();
    frames(4, 0.25);
    EXPECT_EQ(log_, Log{});
    EXPECT_EQ(w.scheduler().size(), 0u);
}

TEST_F(SchedulerTest, CallCancelledEarlierInTheSamePassDoesNotRun) {
    p->schedule("CancelB", 0.1);
    p->schedule("B", 0.2);
    q->schedule("B", 0.2);
    w.frame(0.25);
    EXPECT_EQ(log_, (Log{"CancelB:P@1", "B:Q@1"}));
}

TEST_F(SchedulerTest, RepeatCanCancelItselfFromInside) {
    p->repeat("Twice", 0, 0.3);
    frames(6, 0.25);
    EXPECT_EQ(log_, (Log{"Twice:P@1", "Twice:P@2"}));
    EXPECT_FALSE(w.scheduler().has(p, "Twice"));
}

// The scheduler on its own: delays count from its clock; a call needs an owner.
TEST_F(SchedulerTest, DelayCountsFromTheSchedulersClock) {
    Scheduler s;
    s.setNow(1.0);
    s.schedule(nullptr, "A", 0);
    EXPECT_EQ(s.size(), 0u);
    s.schedule(p, "B", 0.5);
    s.schedule(p, "A", -1);
    s.runDue(1.2);
    EXPECT_EQ(log_, Log{"A:P@0"});
    s.runDue(1.5);
    EXPECT_EQ(log_, (Log{"A:P@0", "B:P@0"}));
}

}  // namespace
