// The game's random generator: bounds of integer and real draws, seeding and
// queued values.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "PrintedName.h"
#include "platform/Random.h"

namespace {

struct IntRangeCase {
    int min, max;
};

void PrintTo(const IntRangeCase& c, std::ostream* os) { *os << "from " << c.min << " to " << c.max; }

class RandomIntTest : public ::testing::TestWithParam<IntRangeCase> {};

// Every value from min to max - 1 comes up; max never does.
TEST_P(RandomIntTest, DrawsCoverTheRangeWithoutTheUpperBound) {
    auto [lo, hi] = GetParam();
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LT(v, hi);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo));
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomIntTest,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 2}, IntRangeCase{0, 6},
                                           IntRangeCase{-3, 3}, IntRangeCase{10, 13}),
                         PrintedName());

TEST(RandomTest, EmptyOrReversedIntegerRangeGivesItsLowerBound) {
    Random r;
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
}

TEST(RandomTest, RealDrawsStayWithinBothBoundsAndReachNearEach) {
    Random r(3);
    float lo = 1, hi = 1;
    for (int i = 0; i < 20000; ++i) {
        float v = r.range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 2.99f);
}

// The top of the draw grid must land on the upper bound, not one step past it.
// This seed gives the top draw first (the mapping is the game's own, so on
// every build).
TEST(RandomTest, TopRealDrawDoesNotPassTheUpperBound) {
    constexpr std::uint32_t TopFirst = 14784396;
    ASSERT_EQ(Random(TopFirst).range(0.0f, 1.0f), 1.0f);
    struct Bounds {
        float lo, hi;
    };
    for (Bounds b : {Bounds{-82.9911575f, 65.9206696f}, Bounds{0.1f, 0.7f}, Bounds{-1.3f, 2.9f}, Bounds{0, 1}}) {
        Random r(TopFirst);
        float v = r.range(b.lo, b.hi);
        EXPECT_LE(v, b.hi) << "range(" << b.lo << ", " << b.hi << ") gave " << v;
        EXPECT_GE(v, b.lo);
    }
}

// One seed draws these values on every build: the generator's words are fixed
// by the standard and the mapping to ranges is the game's own. The draws run
// in the order of the table, from one generator.
TEST(RandomTest, SeedDrawsTheSameValuesEverywhere) {
    struct Draw {
        bool real;
        double lo, hi, expected;
    };
    const Draw draws[] = {
        {false, 0, 10, 4},         {false, -1000000, 1000000, -919045},
        {false, 0, 1, 0},          {false, INT32_MIN, INT32_MAX, 1604483685},
        {false, 7, 13, 8},         {true, -2, 3, 0.928322792},
        {true, 0, 1, 0.653813839}, {true, 10, 10.5, 10.311368},
    };
    Random r(20240601);
    for (const Draw& d : draws) {
        if (d.real) {
            float v = r.range(static_cast<float>(d.lo), static_cast<float>(d.hi));
            EXPECT_EQ(v, static_cast<float>(d.expected)) << "real draw in [" << d.lo << ", " << d.hi << "]";
        } else {
            int v = r.range(static_cast<int>(d.lo), static_cast<int>(d.hi));
            EXPECT_EQ(v, static_cast<int>(d.expected)) << "integer draw in [" << d.lo << ", " << d.hi << ")";
        }
    }
}

// The widest integer range still excludes its upper bound and spreads over
// both halves.
TEST(RandomTest, WidestIntegerRange) {
    Random r(5);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        int v = r.range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
}

// A width that is not a power of two gets no bias. With a width of 3 * 2^30,
// taking the generator's word modulo the width would hit the first 2^30
// values twice as often as the rest (half the draws instead of a third).
TEST(RandomTest, IntegerDrawsHaveNoBias) {
    Random r(11);
    constexpr int Lo = INT32_MIN, Hi = 1 << 30;  // width 3 * 2^30
    int low = 0;
    constexpr int N = 30000;
    for (int i = 0; i < N; ++i)
        if (r.range(Lo, Hi) < INT32_MIN + (1 << 30)) ++low;
    // Without bias about 10000 (spread about 82); modulo would give about 15000.
    EXPECT_NEAR(low, N / 3, 600);
}

TEST(RandomTest, EmptyRealRangeGivesItsBound) {
    Random r;
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42), b(1);
    b.seed(42);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
        ASSERT_EQ(a.range(0.0f, 1.0f), b.range(0.0f, 1.0f));
    }
    Random c(43);
    Random d(42);
    std::vector<int> fromC, fromD;
    for (int i = 0; i < 20; ++i) {
        fromC.push_back(c.range(0, 1000));
        fromD.push_back(d.range(0, 1000));
    }
    EXPECT_NE(fromC, fromD);
}

TEST(RandomTest, QueuedValuesComeFirstWhateverTheRange) {
    Random plain(9);
    int firstInt = plain.range(0, 10);
    float firstReal = plain.range(0.0f, 1.0f);

    Random r(9);
    r.queueInt(99);
    r.queueInt(-4);
    r.queueReal(7.5f);
    EXPECT_EQ(r.range(0, 10), 99) << "outside the asked range, still given";
    EXPECT_EQ(r.range(0.0f, 1.0f), 7.5f);
    EXPECT_EQ(r.range(100, 200), -4);
    // Queued values took no draws from the generator.
    EXPECT_EQ(r.range(0, 10), firstInt);
    EXPECT_EQ(r.range(0.0f, 1.0f), firstReal);

    r.queueInt(1);
    r.queueReal(1);
    r.clearQueues();
    Random again(9);
    again.range(0, 10);
    again.range(0.0f, 1.0f);
    EXPECT_EQ(r.range(0, 10), again.range(0, 10));
}

}  // namespace
