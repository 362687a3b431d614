#pragma once
// How the window's real time becomes game steps and presented frames. Both
// work on a counter of `countsPerSecond` (SDL's performance counter; tests use
// a fake one) with whole-number arithmetic, so no rounding error builds up.
#include <algorithm>
#include <cmath>
#include <cstdint>

// Game logic runs in fixed steps of 1/StepsPerSecond s, whatever the display's
// rate: the real time that passes is owed to the game and paid in whole steps,
// so a 144 Hz screen, a 60 Hz one and an uneven one all run StepsPerSecond
// steps a second. A long pass (a stall, a slow machine) runs at most
// MaxStepsPerPass steps; the rest of the time owed is dropped, so the game
// slows down instead of spending ever longer catching up.
class FixedSteps {
public:
    static constexpr int StepsPerSecond = 60;
    static constexpr int MaxStepsPerPass = 5;

    explicit FixedSteps(std::uint64_t countsPerSecond) : perSecond_(std::max<std::uint64_t>(1, countsPerSecond)) {
        reset();
    }

    // Real time since the last call, in counts: how many steps to run now.
    int advance(std::uint64_t elapsedCounts) {
        // Beyond a second the time is dropped anyway; the bound keeps the product in range.
        elapsedCounts = std::min(elapsedCounts, perSecond_);
        owed_ += elapsedCounts * StepsPerSecond;  // in counts x StepsPerSecond: a step is perSecond_
        std::uint64_t steps = owed_ / perSecond_;
        if (steps > MaxStepsPerPass) {
            owed_ %= perSecond_;
            early_ = 0;  // the time is dropped anyway
            return MaxStepsPerPass;
        }
        owed_ -= steps * perSecond_;
        // Steps already run ahead of time are paid first.
        const std::uint64_t paid = std::min(steps, early_);
        early_ -= paid;
        return static_cast<int>(steps - paid);
    }

    // A step is run now, ahead of the time owed: a later advance pays for it.
    void takeEarly() { ++early_; }

    // Forgets the time owed (the game stood still meanwhile). The count starts
    // half a step in, so passes that come about once a step, a little early or
    // late, each run exactly one step instead of alternating between none and two.
    void reset() {
        owed_ = perSecond_ / 2;
        early_ = 0;
    }

private:
    std::uint64_t perSecond_;
    std::uint64_t owed_ = 0;
    std::uint64_t early_ = 0;
};

// The fixed steps that make up `seconds` of game time, to the nearest step: a
// headless screenshot and a held window (--hold) stop at the same frame.
inline long stepsFor(double seconds) { return std::lround(seconds * FixedSteps::StepsPerSecond); }

// When to present: at most `fps` frames a second, measured from the presents
// themselves, whatever the renderer says about waiting for the display. Frames
// are due on a beat of 1/fps s; a present that waited for the display (vsync)
// finds its next beat near, so the wait is about nothing. A frame that came a
// little late is made up by the next one coming at once, so the beat holds on
// average; one more than MaxBehind beats late starts a new beat from there
// instead of a burst of frames to catch up.
class FramePacer {
public:
    static constexpr int MaxBehind = 2;

    explicit FramePacer(std::uint64_t countsPerSecond) : perSecond_(std::max<std::uint64_t>(1, countsPerSecond)) {}

    // Right after a present at `now`: how many counts to wait before the next pass.
    std::uint64_t afterPresent(std::uint64_t now, int fps) {
        const auto perFrame = static_cast<std::uint64_t>(std::max(1, fps));
        const std::uint64_t period = (perSecond_ + perFrame - 1) / perFrame;  // rounded up: never above fps
        if (!started_) {
            due_ = now + period;
            started_ = true;
        } else {
            due_ += period;
            if (now >= due_ + MaxBehind * period) due_ = now;
        }
        return due_ > now ? due_ - now : 0;
    }

    // After a pause in presenting (the app was away): the beat starts again.
    void reset() { started_ = false; }

private:
    std::uint64_t perSecond_;
    std::uint64_t due_ = 0;
    bool started_ = false;
};
