#include "platform/Scheduler.h"

#include <algorithm>

#include "platform/Component.h"

void Scheduler::schedule(Component* owner, const std::string& op, double delay, double period, bool repeating) {
    if (!owner) return;
    // A negative delay runs at the next pass, like a delay of 0.
    if (delay < 0) delay = 0;
    // A period of 0 or less cannot repeat; it becomes one frame.
    if (repeating && period <= 0) period = MinPeriod;
    calls_.push_back({owner, op, now_ + delay, period, repeating, nextSeq_++, running_ ? pass_ : 0, false});
}

void Scheduler::cancel(Component* owner, const std::string& op) {
    for (auto& c : calls_)
        if (c.owner == owner && c.op == op) c.cancelled = true;
    if (!running_) compact();
}

void Scheduler::cancelAll(Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.cancelled = true;
    if (!running_) compact();
}

void Scheduler::clear() {
    for (auto& c : calls_) c.cancelled = true;
    if (!running_) compact();
}

bool Scheduler::has(const Component* owner, const std::string& op) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == owner && c.op == op; });
}

void Scheduler::compact() {
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

void Scheduler::runDue(double now) {
    now_ = now;
    ++pass_;
    running_ = true;
    for (;;) {
        // The earliest due call that was not scheduled during this pass.
        const Call* best = nullptr;
        for (const auto& c : calls_) {
            if (c.cancelled || c.due > now || c.pass == pass_) continue;
            if (!best || c.due < best->due || (c.due == best->due && c.seq < best->seq)) best = &c;
        }
        if (!best) break;
        size_t index = static_cast<size_t>(best - calls_.data());
        Component* owner = best->owner;
        std::string op = best->op;
        if (calls_[index].repeating) {
            calls_[index].due += calls_[index].period;
        } else {
            calls_[index].cancelled = true;
        }
        owner->invoke(op);  // may push to calls_, invalidating `best`
    }
    running_ = false;
    compact();
}
