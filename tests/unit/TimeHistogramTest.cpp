// The autoplay's per-frame times: percentiles from a fixed set of buckets agree
// with the sorted times to within a bucket's width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PrintedName.h"
#include "app/TimeHistogram.h"

namespace {

double exactPercentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(std::floor(q * static_cast<double>(v.size() - 1) + 0.5))];
}

struct Spread {
    const char* name;
    double lowSeconds, highSeconds;  // times spread evenly between these
};
void PrintTo(const Spread& s, std::ostream* os) { *os << s.name; }

class TimeHistogramSpread : public ::testing::TestWithParam<Spread> {};

TEST_P(TimeHistogramSpread, PercentilesMatchTheSortedTimes) {
    const Spread s = GetParam();
    TimeHistogram h;
    std::vector<double> times;
    for (int i = 0; i < 1001; ++i) {
        // the same times in an order that is not sorted
        double t = s.lowSeconds + (s.highSeconds - s.lowSeconds) * ((i * 37) % 1001) / 1000.0;
        times.push_back(t);
        h.add(t);
    }
    EXPECT_EQ(h.count(), 1001u);
    for (double q : {0.0, 0.5, 0.9, 0.99, 1.0}) {
        double exact = exactPercentile(times, q);
        // a step of 0.1 us where buckets are linear, 1/64 of the time above
        double tolerance = std::max(TimeHistogram::StepSeconds, exact / 64);
        EXPECT_NEAR(h.percentile(q), exact, tolerance) << "q " << q;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeHistogramSpread,
                         ::testing::Values(Spread{"microseconds", 1e-6, 12e-6},     // the linear buckets
                                           Spread{"tenths_of_a_ms", 5e-6, 0.5e-3},  // a typical frame
                                           Spread{"milliseconds", 0.2e-3, 40e-3},   // slow frames
                                           Spread{"seconds", 0.5, 3.0}),            // a stall
                         PrintedName());

TEST(TimeHistogram, KnownFrames) {
    TimeHistogram h;
    EXPECT_EQ(h.percentile(0.5), 0) << "nothing added";
    // 98 frames of 0.010 ms, one of 0.011 ms, one of 0.9 ms.
    for (int i = 0; i < 98; ++i) h.add(10e-6);
    h.add(11e-6);
    h.add(0.9e-3);
    EXPECT_NEAR(h.percentile(0.5) * 1000, 0.010, 0.0001);
    EXPECT_NEAR(h.percentile(0.99) * 1000, 0.011, 0.0001) << "0.01 ms apart is told apart at the low end";
    EXPECT_NEAR(h.percentile(1) * 1000, 0.9, 0.9 / 64);
    // Out of range times land in the end buckets instead of overflowing.
    h.add(-1);
    h.add(std::nan(""));
    h.add(1e12);
    EXPECT_EQ(h.count(), 103u);
    EXPECT_EQ(TimeHistogram::bucketOf(1e12), TimeHistogram::Buckets - 1);
    EXPECT_EQ(TimeHistogram::bucketOf(-1), 0);
}

// Neighbouring buckets meet: every step count falls in the bucket whose range
// holds it, and bucket numbers never go down as times grow.
TEST(TimeHistogram, BucketsCoverTimesInOrder) {
    int last = 0;
    for (double steps = 0; steps < 1e7; steps = steps < 300 ? steps + 1 : steps * 1.01) {
        int b = TimeHistogram::bucketOf(steps * TimeHistogram::StepSeconds * (1 + 1e-12));
        EXPECT_GE(b, last) << steps;
        last = b;
        double middle = TimeHistogram::middleOf(b);
        EXPECT_NEAR(middle, steps, std::max(0.5, steps / 64)) << steps;
    }
}

}  // namespace
