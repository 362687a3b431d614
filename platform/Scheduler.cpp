#include "platform/Scheduler.h"

#include <algorithm>
#include <queue>
#include <tuple>

#include "platform/Component.h"
#include "platform/WrongOperation.h"

namespace {
// A call runs on its owner: the owner's component type must have the operation.
bool ownerHas(const Component* owner, const std::string& op, const char* action) {
    if (owner->type().ops.count(op)) return true;
    wrong_operation::report(action, &owner->object(), owner->type().name, op);
    return false;
}
}  // namespace

void Scheduler::schedule(Component* owner, const std::string& op, double delay, double period, bool repeating) {
    if (!owner) return;
    if (!ownerHas(owner, op, repeating ? "repeat" : "schedule")) return;
    // A negative delay runs at the next pass, like a delay of 0.
    if (delay < 0) delay = 0;
    // A period of 0 or less cannot repeat; it becomes one frame. A positive one
    // is at least one tick.
    if (repeating && period <= 0) period = MinPeriod;
    gameclock::Ticks every = repeating ? std::max<gameclock::Ticks>(1, gameclock::fromSeconds(period)) : 0;
    calls_.push_back({owner, op, now_ + gameclock::fromSeconds(delay), every, repeating, nextSeq_++, false});
}

void Scheduler::cancel(Component* owner, const std::string& op) {
    // Cancelling an operation that is not scheduled is fine; one the owner does not have is a wrong name.
    if (owner && !ownerHas(owner, op, "cancel")) return;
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

void Scheduler::runDue(double nowSeconds) {
    const gameclock::Ticks now = gameclock::fromSeconds(nowSeconds);
    now_ = now;
    running_ = true;
    // The due calls, earliest first, then in scheduling order. Calls made while
    // the pass runs are appended to calls_ and wait for the next pass.
    using Entry = std::tuple<gameclock::Ticks, std::uint64_t, size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= now) due.emplace(calls_[i].due, calls_[i].seq, i);
    while (!due.empty()) {
        auto [when, seq, index] = due.top();
        due.pop();
        Call& c = calls_[index];
        if (c.cancelled || c.seq != seq || c.due != when) continue;
        Component* owner = c.owner;
        std::string op = c.op;
        if (c.repeating) {
            // Once a pass: the next run is the first beat after now, so a repeat
            // that fell behind skips what it missed instead of catching up.
            c.due += c.period;
            if (c.due <= now) c.due += ((now - c.due) / c.period + 1) * c.period;
        } else {
            c.cancelled = true;
        }
        owner->invoke(op);  // may append to calls_; indices stay valid until compact()
    }
    running_ = false;
    compact();
}
