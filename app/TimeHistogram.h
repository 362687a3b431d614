#pragma once
// Per-frame times kept in a fixed number of counters, however long the run:
// percentiles without a list that grows every frame.
//
// Times are counted in steps of 0.1 microsecond. Below 12.8 microseconds every
// step has its own bucket; above, each doubling of time is split into 64
// buckets, so a bucket is at most 1/64 (1.6 %) of the times it holds wide
// (0.01 ms is still told from 0.011 ms). Times past about 30 hours share the
// last bucket.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

class TimeHistogram {
public:
    static constexpr double StepSeconds = 1e-7;
    static constexpr int SubBuckets = 64;
    static constexpr int Linear = 2 * SubBuckets;  // one bucket per step below this
    static constexpr int MaxShift = 40;
    static constexpr int Buckets = Linear + MaxShift * SubBuckets;

    void add(double seconds) {
        ++counts_[static_cast<size_t>(bucketOf(seconds))];
        ++total_;
    }
    std::uint64_t count() const { return total_; }

    // The time at fraction q (0 to 1) of the sorted times, in seconds: the
    // middle of the bucket holding the time of rank round(q * (count - 1)).
    // 0 when nothing was added.
    double percentile(double q) const {
        if (total_ == 0) return 0;
        q = std::clamp(q, 0.0, 1.0);
        const auto rank = static_cast<std::uint64_t>(std::floor(q * static_cast<double>(total_ - 1) + 0.5));
        std::uint64_t seen = 0;
        for (int b = 0; b < Buckets; ++b) {
            seen += counts_[static_cast<size_t>(b)];
            if (seen > rank) return middleOf(b) * StepSeconds;
        }
        return middleOf(Buckets - 1) * StepSeconds;
    }

    static int bucketOf(double seconds) {
        const double steps = seconds / StepSeconds;
        if (!(steps >= 0)) return 0;  // negative or NaN
        if (steps >= static_cast<double>(std::uint64_t{1} << (MaxShift + 6))) return Buckets - 1;
        const auto v = static_cast<std::uint64_t>(steps);
        if (v < Linear) return static_cast<int>(v);
        const int shift = std::bit_width(v) - 7;  // v >> shift is in [64, 128)
        return std::min(Buckets - 1, Linear + (shift - 1) * SubBuckets + static_cast<int>((v >> shift) - SubBuckets));
    }
    // The middle of a bucket, in steps.
    static double middleOf(int bucket) {
        if (bucket < Linear) return bucket + 0.5;
        const int shift = (bucket - Linear) / SubBuckets + 1;
        const auto low =
            static_cast<double>(static_cast<std::uint64_t>((bucket - Linear) % SubBuckets + SubBuckets) << shift);
        return low + static_cast<double>(std::uint64_t{1} << shift) / 2;
    }

private:
    std::array<std::uint64_t, Buckets> counts_{};
    std::uint64_t total_ = 0;
};
