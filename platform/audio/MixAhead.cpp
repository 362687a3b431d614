// Mixing ahead into a ring the device reads, with rewrites from the point the
// device has not reached yet (see MixAhead.h).
#include "platform/audio/MixAhead.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/audio/Mixer.h"

void MixAhead::Snaps::add(std::uint64_t at, const Mixer& m) {
    if (count < items.size()) {
        items[count].at = at;
        items[count].state = m;  // reuses the copy's storage
    } else {
        items.push_back({at, m});
    }
    ++count;
}

MixAhead::MixAhead(int deviceFrames, int aheadFrames, int mostAheadFrames)
    : deviceFrames_(std::max(deviceFrames, 1)),
      // The ring must reach past the device's next buffer, the margin and a
      // frame of the game, or every frame would rewrite what is playing.
      leastAhead_(std::max(aheadFrames, 2 * deviceFrames_ + MarginFrames + Mixer::SampleRate / 30)),
      mostAhead_(std::max(mostAheadFrames, leastAhead_)),
      aheadFrames_(leastAhead_) {
    const auto frames = std::bit_ceil(static_cast<std::uint64_t>(mostAhead_) +
                                      2 * static_cast<std::uint64_t>(deviceFrames_) + SnapFrames);
    mask_ = frames - 1;
    ring_ = std::vector<std::atomic<float>>(2 * frames);
    for (auto& x : ring_) x.store(0.0f, std::memory_order_relaxed);
}

// The device's side. It claims what it is about to read before it looks how
// far the ring is written, so a game thread about to rewrite either sees the
// claim or has already pulled the written count back (the seq_cst pair on
// both sides orders it).
void MixAhead::read(float* out, int frames) {
    if (frames <= 0) return;
    const std::uint64_t from = read_.load(std::memory_order_relaxed);  // only this side moves it
    claimed_.store(from + static_cast<std::uint64_t>(frames), std::memory_order_seq_cst);
    const std::uint64_t written = written_.load(std::memory_order_seq_cst);
    const std::uint64_t n = written > from ? std::min<std::uint64_t>(written - from, frames) : 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::uint64_t at = 2 * ((from + i) & mask_);
        out[2 * i] = ring_[at].load(std::memory_order_relaxed);
        out[2 * i + 1] = ring_[at + 1].load(std::memory_order_relaxed);
    }
    std::fill(out + 2 * n, out + 2 * static_cast<std::uint64_t>(frames), 0.0f);
    if (n < static_cast<std::uint64_t>(frames) && written > 0) underruns_.fetch_add(1, std::memory_order_relaxed);
    asked_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
    read_.store(from + n, std::memory_order_release);
}

void MixAhead::store(std::uint64_t at, const float* frames, std::uint64_t count) {
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t to = 2 * ((at + i) & mask_);
        ring_[to].store(frames[2 * i], std::memory_order_relaxed);
        ring_[to + 1].store(frames[2 * i + 1], std::memory_order_relaxed);
    }
}

void MixAhead::mixInto(Mixer& from, std::uint64_t at, std::uint64_t to, Snaps& snaps) {
    scratch_.resize(2 * (to - at));
    float* out = scratch_.data();
    while (at < to) {
        const std::uint64_t next = std::min(to, (at / SnapFrames + 1) * SnapFrames);
        const int n = static_cast<int>(next - at);
        from.render(out, n);
        out += 2 * static_cast<std::ptrdiff_t>(n);
        at = next;
        if (at % SnapFrames == 0) snaps.add(at, from);
    }
}

void MixAhead::stateAt(std::uint64_t at, Mixer& out) {
    std::size_t i = 0;
    while (i + 1 < snaps_.count && snaps_.items[i + 1].at <= at) ++i;
    if (i > 0) {
        std::rotate(snaps_.items.begin(), snaps_.items.begin() + static_cast<std::ptrdiff_t>(i),
                    snaps_.items.begin() + static_cast<std::ptrdiff_t>(snaps_.count));
        snaps_.count -= i;
    }
    const Snap& s = snaps_.items[0];
    out = s.state;
    std::array<float, std::size_t{2} * SnapFrames> discard;
    for (std::uint64_t left = at - s.at; left > 0;) {
        const int n = static_cast<int>(std::min<std::uint64_t>(left, SnapFrames));
        out.render(discard.data(), n);
        left -= static_cast<std::uint64_t>(n);
    }
}

void MixAhead::pump(Mixer& game) {
    game.takeChanges(changes_);
    if (!started_) {  // the game's mixer as it stands is the state at the start
        started_ = true;
        changes_.clear();
        ahead_ = game;
        snaps_.clear();
        snaps_.add(0, game);
        askedAtPump_ = asked_.load(std::memory_order_relaxed);  // before the first pump is no stall
    }
    const std::uint64_t read = read_.load(std::memory_order_acquire);
    // How long the device played since the last pump. A stall that took most
    // of the ring (a frame held up on a busy machine) makes the ring longer,
    // to half as much again as the stall; it comes back down by a little each
    // pump. A stall past the longest ring (a scene load) cannot be covered and
    // is left out.
    const std::uint64_t asked = asked_.load(std::memory_order_relaxed);
    const std::uint64_t stall = asked - askedAtPump_;
    askedAtPump_ = asked;
    if (stall * 4 > static_cast<std::uint64_t>(aheadFrames_) * 3 && stall < static_cast<std::uint64_t>(mostAhead_))
        aheadFrames_ = std::min(mostAhead_, std::max(aheadFrames_, static_cast<int>(stall + stall / 2)));
    else
        aheadFrames_ = std::max(leastAhead_, aheadFrames_ - ShrinkPerPump);
    const std::uint64_t target = read + static_cast<std::uint64_t>(aheadFrames_);
    // The device may be reading its next buffer already; the one after starts
    // a device buffer on. A ring that ran dry is rewritten from its end.
    std::uint64_t g = std::clamp(read + static_cast<std::uint64_t>(deviceFrames_ + MarginFrames), at_, head_);
    for (;;) {
        stateAt(g, committed_);
        bool changed = committed_.releaseReady();
        for (const Mixer::Change& c : changes_) committed_.apply(c);
        committed_.takeChanges(replayed_);  // already on the game's mixer
        changed = changed || !changes_.empty();
        if (!changed) {  // only the end of the ring grows
            storedFrom_ = head_;
            if (target > head_) {
                mixInto(ahead_, head_, target, snaps_);
                store(head_, scratch_.data(), target - head_);
                written_.store(target, std::memory_order_release);
                head_ = target;
            }
            break;
        }
        dry_ = committed_;
        fresh_.clear();
        fresh_.add(g, committed_);
        mixInto(dry_, g, target, fresh_);
        // Pull the written count back to g, then see whether the device has
        // claimed past g meanwhile: if so, leave it what it reads and rewrite
        // from the end of its claim (the old ring there is still whole).
        const std::uint64_t oldHead = head_;
        written_.store(g, std::memory_order_seq_cst);
        const std::uint64_t claimed = claimed_.load(std::memory_order_seq_cst);
        if (claimed > g && g < oldHead) {
            written_.store(oldHead, std::memory_order_seq_cst);
            g = std::min(claimed, oldHead);
            continue;
        }
        store(g, scratch_.data(), target - g);
        storedFrom_ = g;
        written_.store(target, std::memory_order_release);
        std::swap(snaps_, fresh_);
        std::swap(ahead_, dry_);
        head_ = target;
        break;
    }
    at_ = g;
    game = committed_;
}
