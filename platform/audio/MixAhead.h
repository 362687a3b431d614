#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/Mixer.h"

// The game's mixer played through a ring of samples that a device reads on
// its own thread, mixed far enough ahead that a late frame leaves no gap, yet
// a sound started in a frame is heard about a device buffer later, not behind
// everything already mixed.
//
// The game thread (pump) keeps the ring filled to `aheadFrames` past what the
// device has read, and keeps the mixer's state at the rewrite point G (what
// the device has read, plus a device buffer and a margin): that state, with
// the frame's changes applied, is the game's mixer for the next frame. When a
// frame changed something, the ring is mixed again from G; a frame that
// changed nothing only adds to the end of the ring. The state at G is found
// from copies of the mixer taken every SnapFrames while it mixed, so it is
// exactly the state that mixed what the ring holds before G: the rewrite
// joins the old samples without a seam.
//
// The device side (read) only copies, never waits and never allocates. The
// two sides share the ring, the count of frames read and the count written;
// each frame the device reads it first claims, so the game thread never
// rewrites a sample the device may be reading (it rewrites later instead).
class MixAhead {
public:
    static constexpr int SnapFrames = 256;
    static constexpr int MarginFrames = Mixer::SampleRate / 1000;  // 1 ms past the device's next buffer
    static constexpr int ShrinkPerPump = 8;  // a longer ring comes back 200 ms in about 20 s at 60 pumps a second

    // The ring reaches `aheadFrames` past the device; after the game thread
    // has stalled for most of that (a busy machine), up to `mostAheadFrames`,
    // coming back down over about 20 s.
    MixAhead(int deviceFrames, int aheadFrames, int mostAheadFrames = 0);
    MixAhead(const MixAhead&) = delete;
    MixAhead& operator=(const MixAhead&) = delete;

    // Game thread, once a frame: takes the mixer's changes, mixes, and leaves
    // in `game` the state at the new rewrite point.
    void pump(Mixer& game);
    // Device side: fills `frames` stereo frames; what the ring lacks is silence.
    void read(float* out, int frames);

    std::uint64_t framesRead() const { return read_.load(std::memory_order_acquire); }
    std::uint64_t framesWritten() const { return written_.load(std::memory_order_acquire); }
    std::uint64_t underruns() const { return underruns_.load(std::memory_order_relaxed); }
    std::uint64_t rewritePoint() const { return at_; }  // where the last pump's changes took effect
    int deviceFrames() const { return deviceFrames_; }
    int aheadFrames() const { return aheadFrames_; }  // how far ahead the ring is kept now
    // What the last pump stored: `count` frames from frame `from` (interleaved
    // L R), valid until the next pump. A device that keeps a ring of its own
    // (the browser's audio worklet) is sent these.
    struct Stored {
        std::uint64_t from;
        const float* frames;
        std::uint64_t count;
    };
    Stored lastStored() const { return {storedFrom_, scratch_.data(), head_ - storedFrom_}; }

private:
    struct Snap {
        std::uint64_t at;
        Mixer state;
    };
    struct Snaps {
        std::vector<Snap> items;
        std::size_t count = 0;
        void clear() { count = 0; }
        void add(std::uint64_t at, const Mixer& m);
    };
    // The state at `at` (between the first snapshot and the head), into `out`;
    // forgets the snapshots before the one it starts from.
    void stateAt(std::uint64_t at, Mixer& out);
    // Mixes `from` on from `at` to `to` into scratch_, taking snapshots into `snaps`.
    void mixInto(Mixer& from, std::uint64_t at, std::uint64_t to, Snaps& snaps);
    void store(std::uint64_t at, const float* frames, std::uint64_t count);

    int deviceFrames_, leastAhead_, mostAhead_, aheadFrames_;
    std::uint64_t mask_;
    std::vector<std::atomic<float>> ring_;   // interleaved L R; atomic, so a meeting read and write is no race
    std::atomic<std::uint64_t> read_{0};     // frames the device has read
    std::atomic<std::uint64_t> claimed_{0};  // frames the device has read or is reading
    std::atomic<std::uint64_t> written_{0};  // frames the ring holds from the start
    std::atomic<std::uint64_t> underruns_{0};
    std::atomic<std::uint64_t> asked_{0};  // frames the device asked for, read or silent
    std::uint64_t askedAtPump_ = 0;
    bool started_ = false;
    std::uint64_t at_ = 0;          // the rewrite point: where committed_ is
    std::uint64_t head_ = 0;        // where ahead_ is: the end of what was mixed
    std::uint64_t storedFrom_ = 0;  // the last pump stored [storedFrom_, head_), from scratch_
    Mixer committed_, ahead_, dry_;
    Snaps snaps_, fresh_;
    std::vector<Mixer::Change> changes_, replayed_;
    std::vector<float> scratch_;
};
