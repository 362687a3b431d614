// The game's random generator: bounds of integer and real draws, seeding and
// queued values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/Random.h"

namespace {

struct IntRangeCase {
    int min, max;
};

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
                                           IntRangeCase{-3, 3}, IntRangeCase{10, 13}));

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
// The seed gives the top draw first with this standard library; elsewhere the
// check does not apply.
TEST(RandomTest, TopRealDrawDoesNotPassTheUpperBound) {
    constexpr std::uint32_t TopFirst = 14784396;
    if (Random(TopFirst).range(0.0f, 1.0f) != 1.0f) GTEST_SKIP() << "seed does not give the top draw first here";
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
