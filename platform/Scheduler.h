#pragma once
// Scheduled calls in game time: each call names an operation of the component
// that owns it and dies with that component. Times are whole clock ticks, so a
// call is due exactly at the frame its delay ends.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameClock.h"

class Component;

class Scheduler {
public:
    // A repeat period of 0 or less cannot repeat; it is clamped to one frame.
    static constexpr double MinPeriod = 1.0 / 60.0;

    void schedule(Component* owner, const std::string& op, double delay, double period = 0, bool repeating = false);
    void cancel(Component* owner, const std::string& op);
    void cancelAll(Component* owner);
    void clear();
    // The game clock that new calls count their delay from.
    void setNow(double now) { now_ = gameclock::fromSeconds(now); }

    // Runs every call due at `now`, in due-time order, then scheduling order.
    // Calls scheduled while the pass runs wait for the next pass. A repeating
    // call runs at most once a pass: one that fell behind (a period shorter
    // than the frame, or a long frame) drops the runs it missed.
    void runDue(double now);

    bool has(const Component* owner, const std::string& op) const;
    size_t size() const { return calls_.size(); }

    struct Call {
        Component* owner;
        std::string op;
        gameclock::Ticks due;
        gameclock::Ticks period;
        bool repeating;
        std::uint64_t seq;
        bool cancelled;
        double dueSeconds() const { return gameclock::toSeconds(due); }
        double periodSeconds() const { return gameclock::toSeconds(period); }
    };
    const std::vector<Call>& calls() const { return calls_; }

private:
    std::vector<Call> calls_;
    std::uint64_t nextSeq_ = 1;
    bool running_ = false;
    gameclock::Ticks now_ = 0;
    void compact();
};
