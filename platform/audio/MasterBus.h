#pragma once
#include <array>

// The master bus at the end of the mix: a DC blocker, then a look-ahead peak
// limiter that holds every sample below Ceiling. Looking ahead, the gain is
// already down when a loud sample arrives, so nothing is squared off; the gain
// comes back up over about a tenth of a second.
class MasterBus {
public:
    static constexpr float Ceiling = 0.84f;  // -1.5 dBFS
    static constexpr int LookAhead = 88;     // 2 ms: the bus's delay
    static constexpr double DcCutoffHz = 8;  // below anything a sound needs
    MasterBus();
    // Processes `frames` mono samples in place.
    void process(float* samples, int frames);
    void reset();

private:
    float dcX_ = 0, dcY_ = 0, dcR_;
    std::array<float, LookAhead> delay_{};  // the last LookAhead input samples
    std::array<float, LookAhead> need_{};   // the gain each of them needs
    std::array<float, LookAhead> env_{};    // the last LookAhead envelope values, averaged
    double envSum_ = 0;
    float envelope_ = 1;
    float release_;
    int at_ = 0;
    int sinceResum_ = 0;
    int limited_ = 0;  // samples in the window that need the gain below 1
};
